#pragma once

#include "core/annotations/ChannelMeasurement.h"
#include "ui/annotations/RowRectCallback.h"

#include <QObject>

#include <cstdint>
#include <memory>

class ChannelMeasurementWidget;
class QAction;
class QMenu;
class Session;
class ViewState;
struct InstantaneousSettings;

// Measures the cycle under the mouse and shows it on its row, and offers the menu that says what is shown and where.
class InstantaneousMeasurementManager : public QObject {
    Q_OBJECT

public:
    // The read-out and the menu become children of `view`.
    InstantaneousMeasurementManager(const ViewState* viewState, ApiInterface* api, RowRectCallback rowRect,
                                    QWidget* view);

    void SetSession(std::shared_ptr<Session> session);

    // Measures the cycle that begins with the last edge at or before the sample. Not while IsHidden.
    void Update(std::uint64_t sample, const Channel& channel);
    // Nothing is under the mouse: the cycle is forgotten until the next Update.
    void HideWidget();
    // The user has turned the whole feature off.
    bool IsHidden() const;

    void ShowMenu(QPoint globalPosition);
    bool IsMenuOpen() const;
    ChannelMeasurementWidget* GetMeasurementWidget() const { return mReadOut; }

signals:
    // The cycle has been added to the session as an annotation.
    void SaveAsMeasurement(std::weak_ptr<ChannelMeasurement> measurement);
    // For the entry in the side bar, while that is wanted.
    void UpdateAnnotationMeasurement(const ChannelMeasurement& measurement);
    void UpdateAnnotationVisibility(bool visible);

private:
    QAction* AddCheckableAction(const QString& text);
    void AddKindAction(const QString& text, bool InstantaneousSettings::*setting);
    void ApplySettings();
    void ShowWidget();
    void SaveAsMeasurementSlot();
    void ShowOnAnnotationStack(bool show);

    const ViewState* mViewState;
    ApiInterface* mApi;
    std::shared_ptr<Session> mSession;
    // Without a channel while nothing is measured.
    ChannelMeasurement mMeasurement;
    bool mAnyKindChosen = false;

    ChannelMeasurementWidget* mReadOut;
    QMenu* mMenu;
    QAction* mSaveAction;
    QAction* mOnStackAction;
    QAction* mHideAction;
};
