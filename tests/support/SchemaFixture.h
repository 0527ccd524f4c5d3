#pragma once

#include <QString>

class Connection;

// Builds schemas from the Jet-dialect scripts in tests/fixtures. The fixture
// paths are known to test executables only (PORTALYX_FIXTURES_DIR).
namespace SchemaFixture {

// Runs a script file through the connection (translated for its backend).
void loadScriptFile(Connection& connection, const QString& path);

#ifdef PORTALYX_FIXTURES_DIR
// The path of the fixture of a new shop's base schema. Inline so that the
// fixtures folder comes from the test executable's own definition.
inline QString baseSchemaPath()
{
    return QStringLiteral(PORTALYX_FIXTURES_DIR "/base_schema.sql");
}
#endif

} // namespace SchemaFixture

#ifdef PORTALYX_FIXTURES_DIR
// The tables of a new shop database before the upgrade runs.
inline void loadBaseSchema(Connection& connection)
{
    SchemaFixture::loadScriptFile(connection, SchemaFixture::baseSchemaPath());
}
#endif
