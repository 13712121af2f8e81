#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// Owning wrappers of an SQLite connection and its prepared statements.
namespace platform::sqlite {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

// A statement prepared once and used many times; every use starts with
// Reset and ends when the next one starts.
class Statement {
public:
    Statement() = default;
    // Result code of the preparation in `code`.
    Statement(sqlite3* db, std::string_view sql, int& code);
    bool Ready() const { return stmt_ != nullptr; }

    Statement& Reset();
    Statement& Bind(int index, std::int64_t value);
    // Bound as a blob: names and data are bytes, whatever their encoding.
    Statement& BindBytes(int index, std::string_view bytes);
    int Step();  // SQLITE_ROW, SQLITE_DONE or an error code
    // Steps to the end and lets the statement go, so that it holds no
    // transaction open; SQLITE_DONE on success.
    int Run();

    std::int64_t Int(int column) const;
    std::string Bytes(int column) const;

private:
    struct Finalize {
        void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
    };
    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
};

// Runs statements that return no rows; an SQLite result code.
int Exec(sqlite3* db, const char* sql);
// The text of a result code, with the connection's own message when it
// holds that code.
std::string Why(sqlite3* db, int code);

// Errors that mean the file itself is bad, not just busy or full.
inline bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace platform::sqlite
