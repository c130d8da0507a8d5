#pragma once

#include <QString>

#include <functional>
#include <utility>

struct sqlite3;

// One SQLite connection, closed when the object goes. Errors are answered as text (sqlite's own message with the
// result code's meaning), never thrown.
class SqliteDatabase {
public:
    // Unchanging: read only, and the file is taken never to change while it is open, so no lock is taken and no
    // side file is made (for a file that is only read where such side files could not, or should not, be made).
    enum class Mode { ReadOnly, Unchanging, ReadWrite, ReadWriteCreate };

    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    bool open(const QString& path, Mode mode, QString* error);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3* handle() const { return m_db; }
    void swap(SqliteDatabase& other) noexcept { std::swap(m_db, other.m_db); }

    // Runs one or more statements that return no rows.
    bool exec(const QString& sql, QString* error = nullptr);
    // The first column of the first row of a query, as text; empty when there is none.
    QString queryText(const QString& sql, QString* error = nullptr);
    bool tableExists(const QString& name);
    // Copies every page of the database of connection `from` into `to` (open, and empty) under one read lock of
    // `from`: a consistent picture even while another connection writes. A step that meets a writer's lock is tried
    // again a while.
    static bool copy(sqlite3* from, SqliteDatabase& to, QString* error);
    bool isReadOnly() const;
    // SQLite's largest text or blob on this connection (SQLITE_LIMIT_LENGTH), which bounds a whole row as well.
    qint64 lengthLimit() const;
    // Connections opened from now on take this lower length limit (0: SQLite's own), so that a test reaches the
    // limit with megabytes rather than the gigabyte of the real one. Everything else works as it does for users.
    static void setLengthLimitForTesting(int bytes);

    // What every statement that reads the file asks as it begins (SqliteStatement::next()); a statement it refuses
    // does not run. Stays with this object when connections are swapped. Empty: every read runs.
    void setReadGate(std::function<bool()> gate) { m_readGate = std::move(gate); }
    bool mayRead() const { return !m_readGate || m_readGate(); }
    // What a statement that reads asks when it meets a page SQLite cannot make sense of (SQLITE_CORRUPT,
    // SQLITE_NOTADB): whether the file is still the one its reads may go on in. False: the read was refused (the
    // file is being written over by another program), not a damaged database. Empty: it is damaged.
    void setDamagedReadGate(std::function<bool()> gate) { m_damagedReadGate = std::move(gate); }
    bool mayReadDespiteDamage() const { return !m_damagedReadGate || m_damagedReadGate(); }

    // The last error of this connection: message and primary result code (SQLITE_BUSY, SQLITE_FULL, ...).
    QString lastError() const;
    int lastErrorCode() const;
    bool inTransaction() const;

private:
    sqlite3* m_db = nullptr;
    std::function<bool()> m_readGate;
    std::function<bool()> m_damagedReadGate;
};
