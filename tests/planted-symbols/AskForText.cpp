// Planted for OneWayBySymbol: a question for a text, asked without the prompts.
#include <QtWidgets/QInputDialog>

using Ask = QInputDialog;

QString plantedAskForText() { return Ask::getText(nullptr, {}, {}); }
