// The product-detail panel of the quotation tab: its controls, 登録, クリア
// and 閉じる.

#include "workspace/quotation_tab/ProductDetailPanel.h"

#include "app/MessageCatalog.h"
#include "app/ProductDetailFields.h"
#include "app/Session.h"
#include "app/UiBuild.h"
#include "platform/Database.h"
#include "platform/NumberFormat.h"
#include "workspace/DetailLines.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProductPanel, "velt.productpanel")

ProductDetailPanel::ProductDetailPanel(Session& session, QWidget* parent) : QFrame(parent), session_(session)
{
    using namespace ui;
    setObjectName(QStringLiteral("Cn商品詳細"));
    panelLook(this);

    QWidget* c = this;
    title(c, QStringLiteral("商品詳細"), 120, 90, 4900, 270);
    label(c, QStringLiteral("品名"), 120, 420, 900);
    txt品名詳細 = make<QLineEdit>(c, QStringLiteral("txt品名詳細"), 1080, 420, 3900, 330);
    label(c, QStringLiteral("ふりがな"), 120, 810, 900);
    txtふりがな = make<QLineEdit>(c, QStringLiteral("txtふりがな"), 1080, 810, 3900, 330);
    label(c, QStringLiteral("商品区分"), 120, 1200, 900);
    cmb商品区分詳細 = make<TextComboBox>(c, QStringLiteral("cmb商品区分詳細"), 1080, 1200, 1800, 330);
    lbl入数詳細 = label(c, QStringLiteral("入数"), 3000, 1200, 780, 330, QStringLiteral("lbl入数詳細"));
    cmb入数 = make<TextComboBox>(c, QStringLiteral("cmb入数"), 3780, 1200, 1200, 330);
    label(c, QStringLiteral("単位"), 120, 1590, 900);
    cmb単位詳細 = make<TextComboBox>(c, QStringLiteral("cmb単位詳細"), 1080, 1590, 1200, 330);
    label(c, QStringLiteral("単価"), 2520, 1590, 780);
    num単価詳細 = make<NumberBox>(c, QStringLiteral("num単価詳細"), 3300, 1590, 1680, 330);
    // Every decimal a price holds shows.
    num単価詳細->setDisplayFormat(NumberFormat::everyDecimal(QStringLiteral("##,###,###")));
    cmd顧客詳細登録 = button(c, QStringLiteral("cmd顧客詳細登録"), QStringLiteral("登録"), 1080, 2220, 1200, 540,
                             QStringLiteral("商品詳細を登録します"));
    cmd顧客詳細クリア = button(c, QStringLiteral("cmd顧客詳細クリア"), QStringLiteral("クリア"), 2370, 2220, 1200, 540,
                               QStringLiteral("商品情報画面を消去します。登録済みデータは削除されません。"));
    cmd顧客詳細閉じる = button(c, QStringLiteral("cmd顧客詳細閉じる"), QStringLiteral("閉じる"), 3660, 2220, 1200, 540,
                               QStringLiteral("商品詳細画面を閉じます。"));

    connect(cmd顧客詳細登録, &QPushButton::clicked, this, &ProductDetailPanel::cmd顧客詳細登録_Click);
    connect(cmd顧客詳細クリア, &QPushButton::clicked, this, &ProductDetailPanel::cmd顧客詳細クリア_Click);
    connect(cmd顧客詳細閉じる, &QPushButton::clicked, this, &ProductDetailPanel::cmd顧客詳細閉じる_Click);
    // A refused price stays shown for correction, as in the grid.
    num単価詳細->setKeepRefusedText(true);
    ReportRefusedNumbers(num単価詳細, QStringLiteral("単価"), session_.messages());
}

void ProductDetailPanel::setLine(Line line)
{
    line_ = std::move(line);
}

ProductDetailFields ProductDetailPanel::fields() const
{
    return {txt品名詳細, cmb入数, num単価詳細, cmb単位詳細, cmb商品区分詳細, txtふりがな};
}

void ProductDetailPanel::showProduct(const ProductDetail& product)
{
    show();
    raise();
    fields().show(product);
}

void ProductDetailPanel::setPackCaption(const QString& caption)
{
    lbl入数詳細->setText(caption);
}

void ProductDetailPanel::setCodeList(CodeList list, const QStringList& entries)
{
    TextComboBox* box = list == CodeList::Unit ? cmb単位詳細 : list == CodeList::Category ? cmb商品区分詳細 : cmb入数;
    box->setItems(entries);
}

namespace {

// The stored product at `rowid` differs from the panel's fields (an empty
// box against a stored value included); nothing when it cannot be read.
std::optional<bool> storedProductDiffers(Database& data, qint64 rowid, const ProductDetail& product, Failure* error)
{
    bool ok = false;
    const auto row = data.firstRow(
        QStringLiteral("select 入数, 単価, 単位, 商品区分, ふりがな from 商品マスタ where rowid = ?"), {rowid}, &ok);
    if (!ok) {
        if (error) *error = data.lastError();
        return std::nullopt;
    }
    if (!row) return true;
    return dbv::text(row->value(0)) != product.入数 || Currency::fromDb(row->value(1)) != product.単価 ||
           dbv::text(row->value(2)) != product.単位 || dbv::text(row->value(3)) != product.商品区分 ||
           dbv::text(row->value(4)) != product.ふりがな;
}

}  // namespace

void ProductDetailPanel::Entry商品詳細()
{
    const MessageCatalog& messages = session_.messages();
    // A value refused in the panel or in the quotation is corrected first.
    if (!fields().commitTyped()) return;
    if (line_.takeTyped && !line_.takeTyped()) return;
    ProductDetail product = fields().read();
    const QString typed = product.品名;
    if (NormalizeProductName(typed).isEmpty()) {
        messages.ShowMessage(QStringLiteral("その他"), QStringLiteral("メッセージ"), QStringLiteral("品名を記入してください"));
        txt品名詳細->setFocus();
        return;
    }
    const std::optional<int> row = line_.current ? line_.current() : std::nullopt;
    if (!row) return;
    if (line_.isSubtotal(*row)) {
        messages.ShowMessage(QStringLiteral("その他"), QStringLiteral("注意"), DetailLine::kSubtotalLineRefusal);
        return;
    }
    // The name is the line's, cut to what a line keeps: a product stored
    // under it exactly (blanks at its ends included) is that product;
    // otherwise the name loses its end blanks, as a stored quotation
    // registers the line's product.
    Database& data = session_.DataDb();
    const QString failure = QStringLiteral("商品を登録できませんでした。明細行も変更していません。");
    Failure error;
    std::optional<DetailLine::StoredProductName> stored = DetailLine::FindStoredProduct(data, CutToShiftJis(typed), &error);
    if (stored && !stored->rowid) stored = DetailLine::FindStoredProduct(data, NormalizeProductName(typed), &error);
    if (!stored) {
        messages.ShowFailure(failure, error);
        return;
    }
    product.品名 = stored->name;
    const QString& name = product.品名;
    txt品名詳細->setText(name);
    // The panel shows the line, not the stored product: replacing a stored
    // product with other values (its fields the line leaves empty among
    // them) is done only when the user says so (No by default).
    std::optional<bool> replacing = false;
    if (stored->rowid) replacing = storedProductDiffers(data, *stored->rowid, product, &error);
    if (!replacing) {
        messages.ShowFailure(failure, error);
        return;
    }
    if (!messages.ShowMessage(QStringLiteral("登録"), *replacing ? QStringLiteral("上書き確認") : QStringLiteral("確認"),
                              name))
        return;

    // The product and its code values belong together: all or nothing.
    if (!StoreProductDetail(data, session_.設定情報, product, &error)) {
        messages.ShowFailure(failure, error);
        return;
    }

    // Into the current line.
    if (!line_.write(*row, product)) {
        qCWarning(lcProductPanel) << "detail line not written:" << session_.WorkDb().lastError();
        messages.ShowFailure(QStringLiteral("商品は登録しましたが、明細行に書き込めませんでした。"), session_.WorkDb().lastError());
    }
}

void ProductDetailPanel::cmd顧客詳細登録_Click()
{
    Entry商品詳細();
}

void ProductDetailPanel::cmd顧客詳細クリア_Click()
{
    fields().clearTyped();
    emit codeListsRequested();
}

void ProductDetailPanel::cmd顧客詳細閉じる_Click()
{
    hide();
    emit closed();
}
