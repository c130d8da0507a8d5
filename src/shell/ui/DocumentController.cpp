/*
 * Keeps the list of open documents and a pointer to the one last in front. Opening first looks for
 * a document already on the same file, so that one database does not end up in two documents.
 * Closing and reopening share takeDocument(), which closes a document, takes it off the list and
 * chooses the next current one without calling documentsChanged; its callers do that once the list
 * is settled.
 */
#include "shell/ui/DocumentController.h"

#include "shell/ui/DOvurDocument.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>

DocumentController& DocumentController::shared()
{
    static DocumentController controller;
    return controller;
}

DOvurDocument* DocumentController::currentDocument() const
{
    if (DOvurDocument* doc = documentOf(QApplication::activeWindow()))
        return doc;
    if (m_current)
        return m_current;
    return m_documents.isEmpty() ? nullptr : m_documents.first();
}

DOvurDocument* DocumentController::documentOf(const QWidget* window) const
{
    for (const QWidget* w = window; w; w = w->parentWidget())
        for (DOvurDocument* doc : m_documents)
            if (w == doc->dovurWindow())
                return doc;
    return nullptr;
}

void DocumentController::setCurrentDocument(DOvurDocument* document)
{
    // A document that is not in the list is ignored, so m_current cannot come to point at a closed
    // one. Null is accepted; currentDocument() then falls back to the first open document.
    if (!document || m_documents.contains(document))
        m_current = document;
}

DOvurDocument* DocumentController::documentForPath(const QString& path) const
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath() resolves links and is empty for a file that does not exist; without the
    // isEmpty() test two missing files would count as the same one.
    for (DOvurDocument* doc : m_documents)
        if (!canonical.isEmpty() && QFileInfo(doc->fileURL()).canonicalFilePath() == canonical)
            return doc;
    return nullptr;
}

DOvurDocument* DocumentController::openDocumentWithContentsOfURL(
    const QString& path, bool display, FTMoc::OpenError* error)
{
    if (error)
        *error = {};
    if (DOvurDocument* open = documentForPath(path)) {
        m_current = open;
        if (display)
            open->showWindows();
        return open;
    }
    DOvurDocument* doc = DOvurDocument::readFromURL(path, QStringLiteral("DovurDoc"), error);
    if (!doc)
        return nullptr;
    // Listed before its window is shown: activating the window calls setCurrentDocument(), which
    // ignores unlisted documents.
    m_documents << doc;
    m_current = doc;
    doc->makeWindowControllers();
    if (display)
        doc->showWindows();
    if (documentsChanged)
        documentsChanged();
    return doc;
}

void DocumentController::closeDocument(DOvurDocument* document)
{
    if (takeDocument(document) && documentsChanged)
        documentsChanged();
}

bool DocumentController::takeDocument(DOvurDocument* document)
{
    if (!document || !m_documents.contains(document))
        return false;
    document->close();
    m_documents.removeAll(document);
    if (m_current == document)
        m_current = m_documents.isEmpty() ? nullptr : m_documents.last();
    // Deleted from the event loop, so that code of the document still on the call stack can
    // finish.
    document->deleteLater();
    return true;
}

DOvurDocument* DocumentController::reopenDocument(DOvurDocument* document)
{
    if (!document || !m_documents.contains(document))
        return nullptr;
    const QString path = document->fileURL();
    const QByteArray frame = document->dovurWindow() ? document->dovurWindow()->saveGeometry() : QByteArray();
    // Closed first: its store gives up the file, which only one context may change at a time.
    takeDocument(document);
    // Opened hidden, so that the old window's geometry is in place before the new one first
    // appears.
    DOvurDocument* reopened = openDocumentWithContentsOfURL(path, false);
    if (!reopened) {
        // Neither takeDocument() nor a failed open reports the change, so the closing is reported
        // here.
        if (documentsChanged)
            documentsChanged();
        return nullptr;
    }
    if (!frame.isEmpty() && reopened->dovurWindow())
        reopened->dovurWindow()->restoreGeometry(frame);
    reopened->showWindows();
    return reopened;
}

void DocumentController::closeAllDocuments()
{
    while (!m_documents.isEmpty())
        closeDocument(m_documents.last());
}
