#include "app/outcome_look.h"

#include <QStyle>

namespace radiocps {

namespace {

// Hues told apart by people with the common kinds of colour blindness too.
QColor HueOf(OutcomeKind kind, const QPalette& palette) {
    switch (kind) {
        case OutcomeKind::Ok:
            return QColor(0x00, 0x9E, 0x73);  // bluish green
        case OutcomeKind::Failed:
            return QColor(0xD5, 0x5E, 0x00);  // vermilion
        case OutcomeKind::VerifyFailed:
            return QColor(0xCC, 0x79, 0xA7);  // reddish purple
        case OutcomeKind::NotInRoster:
            return QColor(0x00, 0x72, 0xB2);  // blue
        case OutcomeKind::Cancelled:
            return palette.color(QPalette::Text);  // grey, on either palette
        case OutcomeKind::Running:
            break;
    }
    return {};
}

QColor Mixed(const QColor& base, const QColor& hue, double share) {
    return QColor::fromRgbF(float(base.redF() * (1 - share) + hue.redF() * share),
                            float(base.greenF() * (1 - share) + hue.greenF() * share),
                            float(base.blueF() * (1 - share) + hue.blueF() * share));
}

}  // namespace

QColor OutcomeBackground(OutcomeKind kind, const QPalette& palette) {
    const QColor hue = HueOf(kind, palette);
    if (!hue.isValid()) return {};
    // A third of the hue over the base: light tints on a light base, deep ones on a dark
    // base, each far enough from the text colour to be read.
    return Mixed(palette.color(QPalette::Base), hue, kind == OutcomeKind::Cancelled ? 0.2 : 0.35);
}

QIcon OutcomeIcon(OutcomeKind kind, const QStyle* style) {
    switch (kind) {
        case OutcomeKind::Ok:
            return style->standardIcon(QStyle::SP_DialogApplyButton);
        case OutcomeKind::Failed:
            return style->standardIcon(QStyle::SP_MessageBoxCritical);
        case OutcomeKind::VerifyFailed:
            return style->standardIcon(QStyle::SP_MessageBoxWarning);
        case OutcomeKind::Cancelled:
            return style->standardIcon(QStyle::SP_MediaStop);  // a square, unlike the failure's cross
        case OutcomeKind::NotInRoster:
            return style->standardIcon(QStyle::SP_MessageBoxQuestion);
        case OutcomeKind::Running:
            break;
    }
    return {};
}

}  // namespace radiocps
