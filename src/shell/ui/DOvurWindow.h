#pragma once

#include <QMainWindow>
#include <QPointer>

class DOvurDocument;

// The main window of one database. A close by the user goes through the document's close sequence; activation
// makes its document the current one.
class DOvurWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit DOvurWindow(DOvurDocument* document);
    DOvurDocument* document() const { return m_document; }
    // Set by the document when it closes itself: the close then goes through without questions.
    void setClosingFromDocument(bool closing) { m_closingFromDocument = closing; }
    // The close box was pressed while a question of the program held the window: the close follows the answer.
    void closeOnceUnblocked();
    bool closePending() const { return m_closePending; }
    // The document's reload waits for the question or sheet that holds the window (DOvurDocument::reloadWhenFree).
    void reloadOnceUnblocked() { m_reloadPending = true; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<DOvurDocument> m_document;
    bool m_closingFromDocument = false;
    bool m_closePending = false;
    bool m_reloadPending = false;
};
