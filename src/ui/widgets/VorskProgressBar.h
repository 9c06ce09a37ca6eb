#pragma once

#include <QProgressBar>

// The kit's progress bar. Its whole look comes from the style sheet, so it needs no pictures.
class VorskProgressBar : public QProgressBar {
    Q_OBJECT

public:
    using QProgressBar::QProgressBar;
};
