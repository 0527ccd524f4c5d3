#pragma once

#include "menu/MenuEntries.h"
#include "TestEnvironment.h"

#include <QHash>
#include <QList>
#include <QSet>

using namespace Qt::StringLiterals;

// Message boxes that record what was shown, with the icon and buttons, and
// answer from a queue (No when the queue is empty).
class TestMessages : public MessageService
{
public:
    struct Message
    {
        QString titulo;
        QString texto;
        MessageIcon icono;
        MessageButtons buttons;
    };

    MessageAnswer show(const QString& title, const QString& text, MessageIcon icon,
                       MessageButtons buttons) override
    {
        mostrados.append({title, text, icon, buttons});
        return respuestas.isEmpty() ? MessageAnswer::No : respuestas.takeFirst();
    }

    QList<Message> mostrados;
    QList<MessageAnswer> respuestas;
};

// The menu's buttons as the launch sees them: every caption button enabled
// unless listed, texts by button name.
class TestView : public MenuAccess
{
public:
    bool buttonEnabled(const QString& boton) const override
    {
        consultados.append(boton);
        return todosDeshabilitados ? false : !deshabilitados.contains(boton);
    }
    QString buttonText(const QString& boton) const override { return textos.value(boton); }
    QString userText() const override { return usuario; }

    QSet<QString> deshabilitados;
    bool todosDeshabilitados = false;
    QHash<QString, QString> textos;
    QString usuario = u"Terminal: CAJA1 - Usuario: Ana"_s;
    mutable QStringList consultados;
};

// The test environment with recording message boxes.
struct MenuEnvironment : TestEnvironment
{
    TestMessages mensajesPrueba;
    Environment e {estado, c(), fake.platform(), ajustes, mensajesPrueba, componentes, ventanas};

    explicit MenuEnvironment(Backend backend, const QString& tipo = u"PELUQUERIA"_s)
        : TestEnvironment(backend, tipo)
    { }

    QStringList launchedExecutables() const
    {
        QStringList lista;
        for (const auto& llamada : lanzador.started)
            lista.append(llamada.executable);
        return lista;
    }
};
