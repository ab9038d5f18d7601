// A plain text box for tables pasted from a spreadsheet. A spreadsheet's
// copy shows its numbers as formatted ("1.198" in a German sheet) in the
// plain text, but carries each cell's value in its HTML: where a reader is
// set and turns the HTML into text, a paste or a drop inserts that text
// instead of the plain one. Typing, undo and every other paste are a plain
// text box's.
#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <functional>
#include <optional>

class PastedTableEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    // The text to insert for a copy's HTML, or none to insert its plain
    // text.
    using HtmlReader = std::function<std::optional<QString>(const QString& html)>;

    explicit PastedTableEdit(QWidget* parent = nullptr);

    void setHtmlReader(HtmlReader reader);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    HtmlReader m_readHtml;
};
