#pragma once

class Connection;

// Bulk rows for a shop of realistic size: `products` products and
// `invoiceLines` invoice lines (four lines per invoice, so a quarter as many
// invoice headers), each table filled by one statement. Codes go on from the
// highest code already there.
namespace DemoVolume {

void fill(Connection& db, int products, int invoiceLines);

} // namespace DemoVolume
