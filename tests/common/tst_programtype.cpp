#include "common/Error.h"
#include "common/Forms.h"
#include "common/ProgramType.h"
#include "login/LoginScreen.h"
#include "menu/MenuEntries.h"
#include "menu/MenuPresentation.h"
#include "migration/DetectarMigracion.h"
#include "startup/TerminalSettings.h"
#include "upkeep/UpgradeCatalogue.h"

#include <QtTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString form(Form f)
{
    return formName(f);
}

QString strip(StripFrames f)
{
    switch (f) {
    case StripFrames::Photos:
        return u"Fotos"_s;
    case StripFrames::Retail:
        return u"KMO"_s;
    case StripFrames::SizesColours:
        return u"TallaColor"_s;
    }
    return u"?"_s;
}

QString history(MenuClinicalHistory h)
{
    switch (h) {
    case MenuClinicalHistory::None:
        return u"Ninguna"_s;
    case MenuClinicalHistory::Record:
        return u"Ficha"_s;
    case MenuClinicalHistory::Treatments:
        return u"Tratamientos"_s;
    }
    return u"?"_s;
}

// The numbers of the upgrade steps kept for some program types only that run
// for `type`.
QString stepsOfType(ProgramType type)
{
    QStringList numbers;
    for (const UpgradeStep& step : upgradeCatalogue()) {
        if (selectsProgramType(step, type))
            numbers << QString::number(step.number);
    }
    return numbers.join(u',');
}

QString yesNo(bool value)
{
    return value ? u"sí"_s : u"no"_s;
}

QString employeeChange(ChangeEmployeeAttribute a)
{
    switch (a) {
    case ChangeEmployeeAttribute::None:
        return u"ninguno"_s;
    case ChangeEmployeeAttribute::RetailTill:
        return u"frmCaja"_s;
    case ChangeEmployeeAttribute::SalonTill:
        return u"FrmPrincipalCaja"_s;
    }
    return u"?"_s;
}

// Everything the program decides from the type code, one line each.
QStringList describe(ProgramType type)
{
    const std::optional<QString> subtitle = typeSubtitle(type);
    const Launch agenda = agendaLaunch(type, u"<agenda>"_s);
    // Decided by the upkeep, the notices and the migration against a
    // database or a form; the rows below are those decisions' type lists.
    const ProgramTypeInfo& info = type.info();
    return {
        u"color: "_s + QString::number(newTerminalColour(type)),
        u"acceso directo: "_s + shortcutLabel(type),
        u"edición: "_s + type.editionTitle(),
        u"título login: "_s + loginTypeTitle(type),
        u"ventana login: "_s + windowTypeName(type),
        u"subtítulo menú: "_s + (subtitle ? *subtitle : u"<diseño>"_s),
        u"tira: "_s + strip(info.stripFrames),
        u"historia clínica: "_s + history(clinicalHistoryForType(type)),
        u"rejilla de comercio: "_s + (usesKmoScreen(type) ? u"sí"_s : u"no"_s),
        u"menú tras login: "_s + form(menuAfterLogin(type)),
        u"menú sin contraseña: "_s + form(menuWithoutPassword(type)),
        u"login desde menú reducido: "_s + form(loginFromMenu(Form::PrincipalKMO, type)),
        u"caja: "_s + tillExecutable(type),
        u"agenda: "_s + agenda.executable + u" / "_s + agenda.legend,
        u"tipo en Bratlon: "_s + typeInBratlon(type),
        u"pasos propios: "_s + stepsOfType(type),
        u"cambio de empleado: "_s + employeeChange(info.changeEmployee),
        u"boleta: "_s + yesNo(info.receiptSlip),
        u"caja Command10: "_s + yesNo(info.tillReturnsOnCommand10),
        u"atributos de servicios fuera: "_s + yesNo(info.hidesServiceAttributes),
        u"atributos de SMS fuera: "_s + yesNo(info.hidesSmsAndInternalUse),
        u"edición KMO: "_s + yesNo(info.kmoEdition),
        u"migra desde Gestión: "_s + yesNo(info.migratesFromGestion),
        u"migra packs: "_s + yesNo(info.migratesPacks),
        u"sufijo de formularios: "_s + programTypeText(info.ownFormsSuffix),
    };
}

} // namespace

// What every program type decides, as the program decided it by comparing
// type codes: the type table must keep each result.
class TestProgramType : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The code read from the product name and stored everywhere, to the type
    // and back.
    void codes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<ProgramType>("type");
        const std::pair<const char16_t*, ProgramType> known[] = {
            {u"PELUQUERIA", ProgramType::Peluqueria},
            {u"ESTETICA", ProgramType::Estetica},
            {u"SPA", ProgramType::Spa},
            {u"CLINICAS", ProgramType::Clinicas},
            {u"KMO", ProgramType::Kmo},
            {u"PERFUMERIA", ProgramType::Perfumeria},
            {u"TALLACOLOR", ProgramType::TallaColor},
            {u"ZAPATERIA", ProgramType::Zapateria},
            {u"SUPERMERCADO", ProgramType::Supermercado},
            {u"PANADERIA", ProgramType::Panaderia},
            {u"KMOTALLACOLOR", ProgramType::KmoTallaColor},
            {u"KMOPELUQUERIA", ProgramType::KmoPeluqueria},
            {u"RESTAURANTE", ProgramType::Restaurante},
            {u"COPAS", ProgramType::Copas},
            {u"FASTFOOD", ProgramType::FastFood},
            {u"DROGUERIA", ProgramType::Drogueria},
        };
        for (const auto& [code, type] : known) {
            const QString text = QString::fromUtf16(code);
            QTest::newRow(qPrintable(text)) << text << type;
        }
    }

    void codes()
    {
        QFETCH(QString, code);
        QFETCH(ProgramType, type);
        QVERIFY(ProgramType::fromCode(code) == type);
        QCOMPARE(ProgramType::parse(code), type);
        QCOMPARE(type.code(), code);
        QCOMPARE(type.info().type, type.kind());
        QCOMPARE(ProgramType::fromProductName(u"_"_s + code), type);
    }

    // A code the suite does not know is no type: parsing it fails with a
    // message that names it, never with a silent default.
    void unknownCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("vacío") << QString();
        QTest::newRow("minúsculas") << u"kmo"_s;
        QTest::newRow("espacio") << u"KMO "_s;
        QTest::newRow("otro con KMO") << u"PELUKMOX"_s;
        QTest::newRow("sin guiones quitados") << u"_KMO"_s;
    }

    void unknownCodes()
    {
        QFETCH(QString, code);
        QVERIFY(!ProgramType::fromCode(code).has_value());
        try {
            ProgramType::parse(code);
            QFAIL("an unknown code was parsed");
        } catch (const Error& e) {
            QVERIFY2(e.text().startsWith(u"El tipo de programa «"_s + code + u"» no existe."_s),
                     qPrintable(e.text()));
            QVERIFY2(e.text().contains(u"PELUQUERIA, ESTETICA"_s), qPrintable(e.text()));
        }
        QVERIFY_THROWS_EXCEPTION(Error, ProgramType::fromProductName(code + u"X"_s));
    }

    void decisions_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("PELUQUERIA") << u"PELUQUERIA"_s
                                    << QStringList {
                                           u"color: 1"_s,
                                           u"acceso directo: Peluqueria "_s,
                                           u"edición: PELUQUERIA"_s,
                                           u"título login: Gestion de Peluquerias"_s,
                                           u"ventana login: PELUQUERIA"_s,
                                           u"subtítulo menú: Gestion de Peluquerias"_s,
                                           u"tira: Fotos"_s,
                                           u"historia clínica: Ninguna"_s,
                                           u"rejilla de comercio: no"_s,
                                           u"menú tras login: frmPrincipal"_s,
                                           u"menú sin contraseña: frmPrincipal"_s,
                                           u"login desde menú reducido: frmContraseña"_s,
                                           u"caja: modCobroSalon.exe"_s,
                                           u"agenda: modCitas.exe / <agenda>"_s,
                                           u"tipo en Bratlon: PELUQUERIA"_s,
                                           u"pasos propios: 54,55,56,57,58,59,60,61,67"_s,
                                           u"cambio de empleado: FrmPrincipalCaja"_s,
                                           u"boleta: sí"_s,
                                           u"caja Command10: no"_s,
                                           u"atributos de servicios fuera: no"_s,
                                           u"atributos de SMS fuera: no"_s,
                                           u"edición KMO: no"_s,
                                           u"migra desde Gestión: no"_s,
                                           u"migra packs: no"_s,
                                           u"sufijo de formularios: "_s,
                                       };
        QTest::newRow("ESTETICA") << u"ESTETICA"_s
                                  << QStringList {
                                         u"color: 2"_s,
                                         u"acceso directo: Estetica "_s,
                                         u"edición: ESTETICA"_s,
                                         u"título login: Gestion de centros de Estetica"_s,
                                         u"ventana login: ESTETICA"_s,
                                         u"subtítulo menú: Gestion de centros de Estetica"_s,
                                         u"tira: Fotos"_s,
                                         u"historia clínica: Ficha"_s,
                                         u"rejilla de comercio: no"_s,
                                         u"menú tras login: frmPrincipal"_s,
                                         u"menú sin contraseña: frmPrincipal"_s,
                                         u"login desde menú reducido: frmContraseña"_s,
                                         u"caja: modCobroSalon.exe"_s,
                                         u"agenda: modCitas.exe / <agenda>"_s,
                                         u"tipo en Bratlon: ESTETICA"_s,
                                         u"pasos propios: 54,55,56,57,58,59,60,61,67"_s,
                                         u"cambio de empleado: FrmPrincipalCaja"_s,
                                         u"boleta: sí"_s,
                                         u"caja Command10: no"_s,
                                         u"atributos de servicios fuera: no"_s,
                                         u"atributos de SMS fuera: no"_s,
                                         u"edición KMO: no"_s,
                                         u"migra desde Gestión: no"_s,
                                         u"migra packs: sí"_s,
                                         u"sufijo de formularios: "_s,
                                     };
        QTest::newRow("SPA") << u"SPA"_s
                             << QStringList {
                                    u"color: 3"_s,
                                    u"acceso directo: Spa "_s,
                                    u"edición: SPA"_s,
                                    u"título login: Gestion de centros de SPA"_s,
                                    u"ventana login: SPA"_s,
                                    u"subtítulo menú: Gestion de centros de SPA"_s,
                                    u"tira: Fotos"_s,
                                    u"historia clínica: Ficha"_s,
                                    u"rejilla de comercio: no"_s,
                                    u"menú tras login: frmPrincipal"_s,
                                    u"menú sin contraseña: frmPrincipal"_s,
                                    u"login desde menú reducido: frmContraseña"_s,
                                    u"caja: modCobroSpa.exe"_s,
                                    u"agenda: modCitas.exe / <agenda>"_s,
                                    u"tipo en Bratlon: SPA"_s,
                                    u"pasos propios: "_s,
                                    u"cambio de empleado: FrmPrincipalCaja"_s,
                                    u"boleta: no"_s,
                                    u"caja Command10: no"_s,
                                    u"atributos de servicios fuera: no"_s,
                                    u"atributos de SMS fuera: no"_s,
                                    u"edición KMO: no"_s,
                                    u"migra desde Gestión: no"_s,
                                    u"migra packs: sí"_s,
                                    u"sufijo de formularios: "_s,
                                };
        QTest::newRow("CLINICAS") << u"CLINICAS"_s
                                  << QStringList {
                                         u"color: 4"_s,
                                         u"acceso directo: Clinicas de Estetica"_s,
                                         u"edición: CLINICAS"_s,
                                         u"título login: Gestion de Clinicas de Estetica"_s,
                                         u"ventana login: Clinicas de Estetica"_s,
                                         u"subtítulo menú: Gestion de Clinicas de Estetica"_s,
                                         u"tira: Fotos"_s,
                                         u"historia clínica: Tratamientos"_s,
                                         u"rejilla de comercio: no"_s,
                                         u"menú tras login: frmPrincipal"_s,
                                         u"menú sin contraseña: frmPrincipal"_s,
                                         u"login desde menú reducido: frmContraseña"_s,
                                         u"caja: modCobroSalon.exe"_s,
                                         u"agenda: modCitas.exe / <agenda>"_s,
                                         u"tipo en Bratlon: ESTETICA"_s,
                                         u"pasos propios: 54,55,56,57,58,59,60,61,67"_s,
                                         u"cambio de empleado: FrmPrincipalCaja"_s,
                                         u"boleta: sí"_s,
                                         u"caja Command10: no"_s,
                                         u"atributos de servicios fuera: no"_s,
                                         u"atributos de SMS fuera: no"_s,
                                         u"edición KMO: no"_s,
                                         u"migra desde Gestión: sí"_s,
                                         u"migra packs: no"_s,
                                         u"sufijo de formularios: "_s,
                                     };
        QTest::newRow("KMO") << u"KMO"_s
                             << QStringList {
                                    u"color: 3"_s,
                                    u"acceso directo: KMO "_s,
                                    u"edición: KMO Punto de Venta"_s,
                                    u"título login: KMO - Punto de Venta"_s,
                                    u"ventana login: KMO"_s,
                                    u"subtítulo menú: KMO - Punto de Venta"_s,
                                    u"tira: KMO"_s,
                                    u"historia clínica: Ninguna"_s,
                                    u"rejilla de comercio: sí"_s,
                                    u"menú tras login: frmPrincipalKMO"_s,
                                    u"menú sin contraseña: frmPrincipalKMO"_s,
                                    u"login desde menú reducido: frmContraseñaKMO"_s,
                                    u"caja: modCobroKmo.exe"_s,
                                    u"agenda: modCitasTienda.exe / Agenda General"_s,
                                    u"tipo en Bratlon: KMO"_s,
                                    u"pasos propios: 9,15,16,17,33,34,35,37,46,64,65"_s,
                                    u"cambio de empleado: frmCaja"_s,
                                    u"boleta: no"_s,
                                    u"caja Command10: no"_s,
                                    u"atributos de servicios fuera: sí"_s,
                                    u"atributos de SMS fuera: no"_s,
                                    u"edición KMO: sí"_s,
                                    u"migra desde Gestión: no"_s,
                                    u"migra packs: no"_s,
                                    u"sufijo de formularios: KMO"_s,
                                };
        QTest::newRow("PERFUMERIA") << u"PERFUMERIA"_s
                                    << QStringList {
                                           u"color: 3"_s,
                                           u"acceso directo: Perfumeria "_s,
                                           u"edición: PERFUMERIA"_s,
                                           u"título login: KMO - Perfumeria - Drogueria"_s,
                                           u"ventana login: PERFUMERIA"_s,
                                           u"subtítulo menú: KMO - Perfumería - Droguería"_s,
                                           u"tira: KMO"_s,
                                           u"historia clínica: Ninguna"_s,
                                           u"rejilla de comercio: sí"_s,
                                           u"menú tras login: frmPrincipal"_s,
                                           u"menú sin contraseña: frmPrincipal"_s,
                                           u"login desde menú reducido: frmContraseña"_s,
                                           u"caja: modCobroKmo.exe"_s,
                                           u"agenda: modCitasTienda.exe / Agenda General"_s,
                                           u"tipo en Bratlon: DROGUERIA"_s,
                                           u"pasos propios: 9,15,16,17,33,34,35,37,64,65"_s,
                                           u"cambio de empleado: frmCaja"_s,
                                           u"boleta: no"_s,
                                           u"caja Command10: no"_s,
                                           u"atributos de servicios fuera: sí"_s,
                                           u"atributos de SMS fuera: no"_s,
                                           u"edición KMO: no"_s,
                                           u"migra desde Gestión: no"_s,
                                           u"migra packs: no"_s,
                                           u"sufijo de formularios: "_s,
                                       };
        QTest::newRow("TALLACOLOR") << u"TALLACOLOR"_s
                                    << QStringList {
                                           u"color: 3"_s,
                                           u"acceso directo: Tallas y Colores "_s,
                                           u"edición: TALLACOLOR"_s,
                                           u"título login: Tallas y Colores - KMO"_s,
                                           u"ventana login: Tallas y Colores - KMO"_s,
                                           u"subtítulo menú: Tallas y Colores"_s,
                                           u"tira: TallaColor"_s,
                                           u"historia clínica: Ninguna"_s,
                                           u"rejilla de comercio: sí"_s,
                                           u"menú tras login: frmPrincipal"_s,
                                           u"menú sin contraseña: frmPrincipal"_s,
                                           u"login desde menú reducido: frmContraseña"_s,
                                           u"caja: modCobroModa.exe"_s,
                                           u"agenda: modCitasTienda.exe / Agenda General"_s,
                                           u"tipo en Bratlon: TALLACOLOR"_s,
                                           u"pasos propios: 9,14,31,37,64,65"_s,
                                           u"cambio de empleado: frmCaja"_s,
                                           u"boleta: no"_s,
                                           u"caja Command10: sí"_s,
                                           u"atributos de servicios fuera: no"_s,
                                           u"atributos de SMS fuera: no"_s,
                                           u"edición KMO: no"_s,
                                           u"migra desde Gestión: no"_s,
                                           u"migra packs: no"_s,
                                           u"sufijo de formularios: "_s,
                                       };
        QTest::newRow("ZAPATERIA") << u"ZAPATERIA"_s
                                   << QStringList {
                                          u"color: 0"_s,
                                          u"acceso directo: "_s,
                                          u"edición: ZAPATERIA"_s,
                                          u"título login: Zapaterias - KMO"_s,
                                          u"ventana login: ZAPATERIA"_s,
                                          u"subtítulo menú: Zapaterias - KMO"_s,
                                          u"tira: TallaColor"_s,
                                          u"historia clínica: Ninguna"_s,
                                          u"rejilla de comercio: sí"_s,
                                          u"menú tras login: frmPrincipal"_s,
                                          u"menú sin contraseña: frmPrincipal"_s,
                                          u"login desde menú reducido: frmContraseña"_s,
                                          u"caja: modCobroModa.exe"_s,
                                          u"agenda: modCitasTienda.exe / Agenda General"_s,
                                          u"tipo en Bratlon: ZAPATERIA"_s,
                                          u"pasos propios: 31,64,65"_s,
                                          u"cambio de empleado: frmCaja"_s,
                                          u"boleta: no"_s,
                                          u"caja Command10: no"_s,
                                          u"atributos de servicios fuera: no"_s,
                                          u"atributos de SMS fuera: no"_s,
                                          u"edición KMO: no"_s,
                                          u"migra desde Gestión: no"_s,
                                          u"migra packs: no"_s,
                                          u"sufijo de formularios: "_s,
                                      };
        QTest::newRow("SUPERMERCADO") << u"SUPERMERCADO"_s
                                      << QStringList {
                                             u"color: 1"_s,
                                             u"acceso directo: Supermercado "_s,
                                             u"edición: SUPERMERCADO"_s,
                                             u"título login: SUPERMERCADO - KMO"_s,
                                             u"ventana login: SUPERMERCADO"_s,
                                             u"subtítulo menú: SUPERMERCADO - KMO"_s,
                                             u"tira: KMO"_s,
                                             u"historia clínica: Ninguna"_s,
                                             u"rejilla de comercio: sí"_s,
                                             u"menú tras login: frmPrincipal"_s,
                                             u"menú sin contraseña: frmPrincipal"_s,
                                             u"login desde menú reducido: frmContraseña"_s,
                                             u"caja: modCobroKmo.exe"_s,
                                             u"agenda: modCitas.exe / <agenda>"_s,
                                             u"tipo en Bratlon: SUPERMERCADO"_s,
                                             u"pasos propios: 9,15,16,17,33,34,35,37,64,65"_s,
                                             u"cambio de empleado: frmCaja"_s,
                                             u"boleta: no"_s,
                                             u"caja Command10: no"_s,
                                             u"atributos de servicios fuera: sí"_s,
                                             u"atributos de SMS fuera: sí"_s,
                                             u"edición KMO: no"_s,
                                             u"migra desde Gestión: no"_s,
                                             u"migra packs: no"_s,
                                             u"sufijo de formularios: "_s,
                                         };
        QTest::newRow("PANADERIA") << u"PANADERIA"_s
                                   << QStringList {
                                          u"color: 2"_s,
                                          u"acceso directo: Panaderia "_s,
                                          u"edición: PANADERIA"_s,
                                          u"título login: Panaderias - KMO"_s,
                                          u"ventana login: PANADERIA"_s,
                                          u"subtítulo menú: Panaderias - KMO"_s,
                                          u"tira: KMO"_s,
                                          u"historia clínica: Ninguna"_s,
                                          u"rejilla de comercio: sí"_s,
                                          u"menú tras login: frmPrincipal"_s,
                                          u"menú sin contraseña: frmPrincipal"_s,
                                          u"login desde menú reducido: frmContraseña"_s,
                                          u"caja: modCobroKmo.exe"_s,
                                          u"agenda: modCitasTienda.exe / Agenda General"_s,
                                          u"tipo en Bratlon: PANADERIA"_s,
                                          u"pasos propios: 9,15,16,17,33,34,35,37"_s,
                                          u"cambio de empleado: frmCaja"_s,
                                          u"boleta: no"_s,
                                          u"caja Command10: no"_s,
                                          u"atributos de servicios fuera: sí"_s,
                                          u"atributos de SMS fuera: no"_s,
                                          u"edición KMO: no"_s,
                                          u"migra desde Gestión: no"_s,
                                          u"migra packs: no"_s,
                                          u"sufijo de formularios: "_s,
                                      };
        QTest::newRow("KMOTALLACOLOR") << u"KMOTALLACOLOR"_s
                                       << QStringList {
                                              u"color: 0"_s,
                                              u"acceso directo: "_s,
                                              u"edición: KMO Tallas y Colores"_s,
                                              u"título login: "_s,
                                              u"ventana login: KMOTALLACOLOR"_s,
                                              u"subtítulo menú: <diseño>"_s,
                                              u"tira: Fotos"_s,
                                              u"historia clínica: Ninguna"_s,
                                              u"rejilla de comercio: no"_s,
                                              u"menú tras login: frmPrincipal"_s,
                                              u"menú sin contraseña: frmPrincipalKMO"_s,
                                              u"login desde menú reducido: frmContraseña"_s,
                                              u"caja: modCobroSalon.exe"_s,
                                              u"agenda: modCitas.exe / <agenda>"_s,
                                              u"tipo en Bratlon: KMOTALLACOLOR"_s,
                                              u"pasos propios: "_s,
                                              u"cambio de empleado: ninguno"_s,
                                              u"boleta: no"_s,
                                              u"caja Command10: no"_s,
                                              u"atributos de servicios fuera: no"_s,
                                              u"atributos de SMS fuera: no"_s,
                                              u"edición KMO: no"_s,
                                              u"migra desde Gestión: no"_s,
                                              u"migra packs: no"_s,
                                              u"sufijo de formularios: "_s,
                                          };
        QTest::newRow("KMOPELUQUERIA") << u"KMOPELUQUERIA"_s
                                       << QStringList {
                                              u"color: 0"_s,
                                              u"acceso directo: "_s,
                                              u"edición: KMO Peluquería"_s,
                                              u"título login: "_s,
                                              u"ventana login: KMOPELUQUERIA"_s,
                                              u"subtítulo menú: <diseño>"_s,
                                              u"tira: Fotos"_s,
                                              u"historia clínica: Ninguna"_s,
                                              u"rejilla de comercio: no"_s,
                                              u"menú tras login: frmPrincipal"_s,
                                              u"menú sin contraseña: frmPrincipalKMO"_s,
                                              u"login desde menú reducido: frmContraseña"_s,
                                              u"caja: modCobroSalon.exe"_s,
                                              u"agenda: modCitas.exe / <agenda>"_s,
                                              u"tipo en Bratlon: KMOPELUQUERIA"_s,
                                              u"pasos propios: "_s,
                                              u"cambio de empleado: ninguno"_s,
                                              u"boleta: no"_s,
                                              u"caja Command10: no"_s,
                                              u"atributos de servicios fuera: no"_s,
                                              u"atributos de SMS fuera: no"_s,
                                              u"edición KMO: no"_s,
                                              u"migra desde Gestión: no"_s,
                                              u"migra packs: no"_s,
                                              u"sufijo de formularios: "_s,
                                          };
        QTest::newRow("RESTAURANTE") << u"RESTAURANTE"_s
                                     << QStringList {
                                            u"color: 0"_s,
                                            u"acceso directo: "_s,
                                            u"edición: RESTAURANTE"_s,
                                            u"título login: "_s,
                                            u"ventana login: RESTAURANTE"_s,
                                            u"subtítulo menú: <diseño>"_s,
                                            u"tira: Fotos"_s,
                                            u"historia clínica: Ninguna"_s,
                                            u"rejilla de comercio: no"_s,
                                            u"menú tras login: frmPrincipal"_s,
                                            u"menú sin contraseña: frmPrincipal"_s,
                                            u"login desde menú reducido: frmContraseña"_s,
                                            u"caja: modCobroSalon.exe"_s,
                                            u"agenda: modCitas.exe / <agenda>"_s,
                                            u"tipo en Bratlon: RESTAURANTE"_s,
                                            u"pasos propios: "_s,
                                            u"cambio de empleado: ninguno"_s,
                                            u"boleta: no"_s,
                                            u"caja Command10: no"_s,
                                            u"atributos de servicios fuera: no"_s,
                                            u"atributos de SMS fuera: no"_s,
                                            u"edición KMO: no"_s,
                                            u"migra desde Gestión: no"_s,
                                            u"migra packs: no"_s,
                                            u"sufijo de formularios: "_s,
                                        };
    }

    void decisions()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(ProgramType::parse(type)), expected);
    }
};

QTEST_GUILESS_MAIN(TestProgramType)
#include "tst_programtype.moc"
