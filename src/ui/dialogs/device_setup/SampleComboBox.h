#pragma once

#include "foundation/settings/SampleRateOption.h"

#include <QComboBox>

#include <optional>
#include <vector>

// Offers sample rates, each drawn as a large figure with its unit. With none to offer it is disabled and says why.
class SampleComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit SampleComboBox(QWidget* parent = nullptr);

    // Shows `chosen`, or the first option where that is not among them. Emits nothing.
    void SetOptions(std::vector<SampleRateOption> options, const SampleRateOption& chosen);
    std::optional<SampleRateOption> GetShownOption() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void AddSampleRate(std::uint32_t digitalHz, std::uint32_t analogHz);

    std::vector<SampleRateOption> mOptions;
};
