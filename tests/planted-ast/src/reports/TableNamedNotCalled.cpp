// SQLite's table reader named, not called, where the store is not: its address in a table, and a reference to it.
#include <sqlite3.h>

using TableReader = decltype(&sqlite3_get_table);
extern const TableReader tableReaders[] = {&sqlite3_get_table};
auto& tableReader = sqlite3_get_table;
