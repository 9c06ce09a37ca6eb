#pragma once

#include "ui/dialogs/VorskDialog.h"

class Session;
class TooltipComboBox;

// Asks which pair of timing markers the protocol search is to stay between, if any.
class SearchBetweenTimingMarkersDialog : public VorskDialog {
    Q_OBJECT

public:
    // A pair is known by its position in the session's list.
    static constexpr int kNoPair = -1;

    SearchBetweenTimingMarkersDialog(const Session& session, int currentPair);

signals:
    void SearchBetweenTimingMarkersSignal(int pair);

private:
    void SearchSlot();

    TooltipComboBox* mMarkerBox;
};
