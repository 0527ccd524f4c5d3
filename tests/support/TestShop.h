#pragma once

#include "db/Connection.h"
#include "SchemaFixture.h"
#include "TestDatabases.h"

#include <memory>

// A throwaway shop database, open, with the base schema of a new shop unless
// asked otherwise: the usual start of a database test. Suites derive from it
// to add their own helpers.
struct TestShop
{
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Connection> connection = std::make_unique<Connection>();

    explicit TestShop(Backend backend, bool withBaseSchema = true)
        : database(TestDatabase::create(backend))
    {
        connection->open(database->params());
        if (withBaseSchema)
            loadBaseSchema(*connection);
    }

    Connection& c() { return *connection; }
};
