#include "ui/analysis/search/SearchBetweenTimingMarkersDialog.h"

#include "core/annotations/TimingMarkerAnnotation.h"
#include "core/session/Session.h"
#include "ui/dialogs/TooltipComboBox.h"
#include "ui/widgets/StylablePushButton.h"

#include <QBoxLayout>

SearchBetweenTimingMarkersDialog::SearchBetweenTimingMarkersDialog(const Session& session, int currentPair)
    : VorskDialog(true), mMarkerBox(new TooltipComboBox(this))
{
    SetTitle("Choose timing markers");

    mMarkerBox->setMinimumWidth(240);
    mMarkerBox->addItem({});
    for (const auto& [pair, number] : session.GetTimingMarkers())
        mMarkerBox->addItem(QString::fromStdString("Timing Marker: " + pair->GetT1Name() + " - " + pair->GetT2Name()));
    mMarkerBox->setCurrentIndex(currentPair + 1);

    auto* searchButton = new StylablePushButton("Search", this);
    auto* cancelButton = new StylablePushButton("Cancel", this);
    searchButton->setDefault(true);
    connect(searchButton, &QPushButton::clicked, this, &SearchBetweenTimingMarkersDialog::SearchSlot);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    buttons->addStretch(1);
    buttons->addWidget(searchButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(ContentWidget());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(30);
    layout->addWidget(mMarkerBox);
    layout->addLayout(buttons);
}

void SearchBetweenTimingMarkersDialog::SearchSlot()
{
    emit SearchBetweenTimingMarkersSignal(mMarkerBox->currentIndex() - 1);
    accept();
}
