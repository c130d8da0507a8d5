#pragma once

#include "editor/ui/RelationshipDialog.h"

#include <QList>
#include <QString>

#include <memory>

class FTMoc;
class FTPerson;
class MergeFieldsPanel;
class MergeListsPanel;
class QAbstractItemView;
class QComboBox;
class QLabel;
class QPushButton;
class TwoPeopleMerge;

// The modal window that folds a duplicate into the focal person: the duplicate is chosen among the candidates in
// the combo box; its fields, relatives, other events and citations are merged or moved one at a time. While it is
// open, Undo (Ctrl+Z) takes back the newest step and Undo All every step; once it is closed, one Edit > Undo
// takes back the whole merge. Nothing of the merge is saved while the window is open: closing it, whichever way,
// saves the whole merge at once. Delete Duplicate gives the focal person the duplicate's pictures it lacks and
// deletes the duplicate (after naming both what moves and what still goes), and closes the window. It opens at the
// size the last one had.
//
//   MergeTwoPeople window(moc, MergeCommands::mergeCandidates(moc, &warning));
//   window.run();
class MergeTwoPeople : public RelationshipDialog {
    Q_OBJECT
public:
    MergeTwoPeople(FTMoc* moc, const QList<FTPerson*>& candidates, QWidget* parent = nullptr);
    ~MergeTwoPeople() override;

    // The actions of the window's controls.
    void chooseCandidate(int index);
    void mergeField(int tag);
    void mergeSourceReferences();
    void deleteMergedPerson();
    void undoStep();
    // Brings back the step Undo (Ctrl+Z) took back last (Ctrl+Shift+Z).
    void redoStep();
    void undoAll();
    void help();

    const TwoPeopleMerge& merge() const { return *m_merge; }
    QComboBox* mergeFromComboBox() const { return m_comboBox; }
    MergeFieldsPanel* fields() const { return m_fields; }
    MergeListsPanel* lists() const { return m_lists; }

protected:
    bool windowShouldClose() override;
    // The duplicate's box: a name typed into it shows the first candidate it begins (the list opened on it), and
    // Return or Enter chooses the one shown, as in every field that shows a match.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reload();
    void enableMerging();

    std::unique_ptr<TwoPeopleMerge> m_merge;
    QComboBox* m_comboBox = nullptr;
    QAbstractItemView* m_list = nullptr; // the box's list
    QString m_typed; // what was typed into the duplicate's box since its list opened
    QLabel* m_focal = nullptr;
    MergeFieldsPanel* m_fields = nullptr;
    MergeListsPanel* m_lists = nullptr;
    QPushButton* m_citationsButton = nullptr;
    QPushButton* m_undoButton = nullptr;
    QPushButton* m_undoAllButton = nullptr;
};
