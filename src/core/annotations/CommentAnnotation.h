#pragma once

#include "core/annotations/Anchor.h"

#include <string>
#include <utility>

// The value is the number of places that the comment points at.
enum class CommentType : int { TextOnly = 0, OnePoint = 1, TwoPoints = 2 };

// A text box on the waveform that can point at up to two places. Session files do not store comments.
class CommentAnnotation {
public:
    CommentAnnotation(CommentType type, std::string name) : mCommentType(type), mName(std::move(name)) {}

    CommentType GetCommentType() const { return mCommentType; }

    Anchor GetAnchor1() const { return mAnchor1; }
    void SetAnchor1(const Anchor& anchor) { mAnchor1 = anchor; }
    Anchor GetAnchor2() const { return mAnchor2; }
    void SetAnchor2(const Anchor& anchor) { mAnchor2 = anchor; }

    Anchor GetTextAnchor() const { return mTextAnchor; }
    std::string GetText() const { return mText; }
    void SetTextAnchor(const Anchor& anchor, std::string text)
    {
        mTextAnchor = anchor;
        mText = std::move(text);
    }

    std::string GetName() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }

private:
    CommentType mCommentType;
    Anchor mAnchor1;
    Anchor mAnchor2;
    Anchor mTextAnchor;
    std::string mName;
    std::string mText;
};
