#pragma once

#include <QString>

class QLabel;
class QWidget;

// The line a window shows above a list, a page or a tree that was made while part of its database could not be
// read (ResultReads::note()): in the tool tips' colours, wrapped, hidden while the result is whole. The people
// index, the person editor and the hierarchy diagram show it alike.
//
//   m_wholeNote = newWholeNote(this);  layout->addWidget(m_wholeNote);
//   showWholeNote(m_wholeNote, reads.note());
QLabel* newWholeNote(QWidget* parent);
void showWholeNote(QLabel* label, const QString& note);
