#pragma once
// Rules of the detail lines (w明細) that do not need the window: the columns,
// the limits of typed numbers, the line amount, the product-name length, the
// product look-up, and the line moves of subtotal insertion and line deletion.

#include "app/ProductMaster.h"
#include "platform/Currency.h"
#include "platform/Failure.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

class Database;

// Input and output of the product look-up by name. A field the master holds
// no value in comes out as nothing, so that it can leave the line's own.
struct ProductLookup {
    QVariant 品名;                  // in: the trimmed name
    QVariant 単位;                  // out: null when not found or none stored
    std::optional<Currency> 単価;   // out: nothing when not found or none stored
    std::optional<bool> 非課税;     // out: nothing when not found or none stored
    QVariant ふりがな;              // out: null when not found or none stored
};

namespace DetailLine {

// Columns of w明細 and of the detail grid.
constexpr int 行番号 = 0;
constexpr int 品名 = 1;
constexpr int 商品区分 = 2;
constexpr int 入数 = 3;
constexpr int 数量 = 4;
constexpr int 単位 = 5;
constexpr int 単価 = 6;
constexpr int 金額 = 7;
constexpr int 非課税 = 8;
constexpr int ふりがな = 9;
constexpr int 小計 = 10;

// w明細 always holds this many lines, numbered 1 to kLines.
constexpr int kLines = 100;
constexpr int kNameBytes = kProductNameBytes;  // 品名, in Shift-JIS

inline const QString kSubtotalName = QStringLiteral(" 小 計");
inline const QString kSubtotalLineRefusal = QStringLiteral("小計行は変更できません。行削除してください。");

// The typed-number columns 数量, 単価 and 金額 and their bounds (bounds allowed).
bool IsNumberColumn(int col);
bool WithinLimit(int col, const Decimal& value);
struct NumberLimits {
    Currency low;
    Currency high;
};
// The bounds of a number column (zero for any other column).
NumberLimits LimitsOf(int col);

// The decimal places a typed number keeps in its column: 数量 two, 単価
// four; 金額 none (a typed amount is rounded to whole yen).
int PlacesOf(int col);

// What a typed text in a number column becomes.
enum class NumberInput { Empty, Number, BeyondLimit, TooManyPlaces, NotANumber };
struct TypedNumber {
    NumberInput input = NumberInput::Empty;
    std::optional<Currency> value;  // a Number: the value the cell keeps
};
// A typed 数量 or 単価 is kept exactly as typed, whatever the display shows;
// one with more places than its column keeps (trailing zeros aside) is
// refused, never rounded. A typed 金額 is rounded to whole yen, halves away
// from zero. The limits apply to the value kept (and are checked first).
TypedNumber ReadTypedNumber(int col, const QString& text);

// 数量 × 単価, exact, rounded by the line rounding mode; nothing when either
// is missing, and nothing when the amount falls beyond the 金額 limits.
std::optional<Currency> LineAmount(std::optional<Currency> quantity, std::optional<Currency> price,
                                   const QString& mode);
// The line amount of 数量 and 単価 is within the 金額 limits, or one of them is missing.
bool LineAmountFits(std::optional<Currency> quantity, std::optional<Currency> price, const QString& mode);
// What a line whose 数量 × 単価 leaves the 金額 limits is told.
QString LineAmountBeyondLimit();

// The name rules shared with the product window (app/ProductMaster.h).
using ::CutToShiftJis;
using ::ShiftJisLength;
using ::TrimBlanks;

// Looks the product record.品名 up in 商品マスタ by exact name and fills the
// other members. A name that is not there (NotFound), or a read that failed
// (Failed: no answer whether the product is there; error, when given, says
// why), leaves every output empty.
enum class Lookup { Found, NotFound, Failed };
Lookup LookupProduct(Database& data, ProductLookup& record, Failure* error = nullptr);

// The 商品マスタ row a line's product name stands for. Older data keeps names
// with blanks at their ends as products of their own (「小ねじ　」 beside
// 「小ねじ」): a name stored exactly as the line holds it is that product; a
// name stored under no row stands for the one stored under the name without
// its end blanks, or for a new product of that trimmed name.
struct StoredProductName {
    QString name;                 // the name the product is stored (or to be stored) under
    std::optional<qint64> rowid;  // its first row; nothing for a new product
};
// Nothing, with the database's words in error, when 商品マスタ cannot be read.
std::optional<StoredProductName> FindStoredProduct(Database& data, const QString& name, Failure* error = nullptr);

// The cells of the lines the clerk typed since the lines were loaded or
// reset, by line number (1..kLines) and column. A cell written from the
// product master (a product looked up, picked or stored) is not typed, and
// the cells typed for an earlier product of a line do not belong to the
// product put into it afterwards. Line moves carry the marks with the lines.
class TypedCells {
public:
    void clear() { lines_.fill(0); }
    void mark(int line, int col);
    void forgetLine(int line);
    bool typed(int line, int col) const;
    // A line inserted at n: the lines n.. move down one (the last drops out).
    void lineInserted(int n);
    // Line n deleted: the lines below move up one, a blank last line comes in.
    void lineDeleted(int n);

private:
    static bool valid(int line, int col) { return line >= 1 && line <= kLines && col >= 0 && col < 16; }
    std::array<quint16, kLines + 1> lines_{};  // index: line number; bit: column
};

// The refusal of a subtotal insertion at line n as the message text, or
// nothing when it may be inserted. prev / next: the lines before and after
// (absent at the top and bottom of the table).
struct LineCells {
    bool subtotal = false;
    bool nameEmpty = true;
    bool holdsAnything = false;
};
std::optional<QString> SubtotalRefusal(int n, const LineCells& current, const std::optional<LineCells>& prev,
                                       const std::optional<LineCells>& next, const LineCells& last);

// The line moves, each one transaction on the work database (all or
// nothing; w明細ソート is scratch and left empty). False on failure, with the
// database's words in error.
//
// Inserts a subtotal line at n: the lines n..99 move down one (line 100 is
// dropped, so callers refuse when it holds anything); its 金額 is the sum of
// the amounts strictly between the previous subtotal line (or the top) and n.
bool InsertSubtotalLine(Database& work, int n, Failure* error = nullptr);
// Deletes line n: the lines below move up one and a blank line 100 is added.
bool DeleteLine(Database& work, int n, Failure* error = nullptr);

}  // namespace DetailLine

// Columns of the product list w商品参照 (the detail grid's 品名 drop-down).
namespace ProductPickColumn {
constexpr int 品名 = 0;
constexpr int 商品区分 = 1;
constexpr int 入数 = 2;
constexpr int 単位 = 3;
constexpr int 単価 = 4;
constexpr int 非課税 = 5;
constexpr int ふりがな = 6;
}  // namespace ProductPickColumn
