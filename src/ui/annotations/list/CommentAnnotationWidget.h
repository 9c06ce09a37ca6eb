#pragma once

#include "core/annotations/CommentAnnotation.h"
#include "ui/annotations/list/AnnotationWidget.h"

#include <memory>

// The entry of a comment. It has no details, and its gear deletes the comment without a menu.
class CommentAnnotationWidget : public AnnotationWidget {
    Q_OBJECT

public:
    explicit CommentAnnotationWidget(const std::shared_ptr<CommentAnnotation>& comment);

    std::weak_ptr<CommentAnnotation> GetComment() const { return mComment; }
    void RemoveRecord(Session& session) override;

    void UpdateSampleSlot(const Anchor& textAnchor, const std::string& text);
    void UpdateAnchor1Slot(const Anchor& anchor);
    void UpdateAnchor2Slot(const Anchor& anchor);

private:
    void JumpToSample() override;
    void TextChanged(const std::string& name) override;
    void MenuPopoverSlot() override { DeleteRequest(); }
    void DropDownClickedSlot() override {}

    std::weak_ptr<CommentAnnotation> mComment;
};
