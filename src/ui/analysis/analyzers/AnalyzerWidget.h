#pragma once

#include "ui/analysis/analyzers/AnalyzerMenu.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>

class AnalyzerWidgetTopBar;
class ApiInterface;
class Session;
class ViewState;

// The entry of one analyzer of the active set. It follows the decoding, has the waveforms drawn anew when results
// reach them, and carries out those commands of its menu that concern this analyzer alone.
class AnalyzerWidget : public QWidget {
    Q_OBJECT

public:
    // Without a session the analyzer is one for the next capture.
    AnalyzerWidget(std::uint32_t analyzerIndex, std::shared_ptr<Session> session, ApiInterface* api,
                   ViewState* viewState, QWidget* parent);

    std::uint32_t GetAnalyzerIndex() const { return mAnalyzerIndex; }

    // Checks the analyzer's settings and follows its present run, if it has one.
    void AnalyzerStarted();

    // The analyzer is about to leave the active set, or has left it. The entry asks the core nothing more, and deletes
    // itself.
    void Retire();

signals:
    void EditRequestedSignal();
    void ExportRequestedSignal(const AnalyzerExportOption& option);
    void RemoveRequestedSignal();

    void RenamedSignal();
    // The analyzer was restarted, or its results read differently.
    void ResultsChangedSignal();
    void FailedSignal(const QString& explanation);

private:
    QString LoadDisplayName();
    void CreateMenu();
    void LabelChangedSlot(const QString& text);
    void ChangeRadixSlot(AnalyzerMenu::Radix radix);
    void RerunAnalyzerFromT1Slot();

    void Poll();
    void RefreshViewOnceDecoded();
    void ReportFailure();

    std::uint32_t mAnalyzerIndex;
    std::shared_ptr<Session> mSession;
    ApiInterface* mApi;
    ViewState* mViewState;
    AnalyzerWidgetTopBar* mTopBar;
    AnalyzerMenu* mMenu = nullptr;

    QTimer mPollTimer;
    bool mIsDone = false;
    // How far the run had decoded when it last had the waveforms drawn.
    std::uint64_t mDrawnUpTo = 0;
};
