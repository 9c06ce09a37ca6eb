#pragma once

#include <QString>

#include <functional>
#include <utility>

// How opening or saving a file went, and what the user is to be told.
struct [[nodiscard]] FileResult {
    static FileResult Success() { return {.mSucceeded = true}; }
    static FileResult Failure(QString title, QString text)
    {
        return {.mTitle = std::move(title), .mText = std::move(text)};
    }

    bool mSucceeded = false;
    QString mTitle = {};
    // Empty when there is nothing to tell.
    QString mText = {};
    // A way on that the message offers beside "Cancel", if there is one.
    QString mOfferCaption = {};
    std::function<void()> mAcceptOffer = {};
};
