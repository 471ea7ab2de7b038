#pragma once
// How a radio's result looks in a list: a colour and an icon per kind, so that OK, failed,
// verify failed, cancelled and "not in roster" differ at a glance and not only by their words.
// The colour is a tint of the palette's base colour, so that the palette's text stays readable
// on it in a light palette and a dark one alike.

#include <QColor>
#include <QIcon>
#include <QPalette>

#include "link/session_outcome.h"

class QStyle;

namespace radiocps {

// The cell's background; invalid (the palette's own) for a radio still running.
QColor OutcomeBackground(OutcomeKind kind, const QPalette& palette);
QIcon OutcomeIcon(OutcomeKind kind, const QStyle* style);

}  // namespace radiocps
