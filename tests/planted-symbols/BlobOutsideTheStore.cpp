// Planted for OneWayBySymbol: a blob read outside the store's classes.
#include <sqlite3.h>

int plantedBlobOutsideTheStore(sqlite3_blob* blob, void* into, int size) { return sqlite3_blob_read(blob, into, size, 0); }
