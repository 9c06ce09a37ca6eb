#include "ui/annotations/list/CommentAnnotationWidget.h"

#include "core/session/Session.h"

CommentAnnotationWidget::CommentAnnotationWidget(const std::shared_ptr<CommentAnnotation>& comment)
    : AnnotationWidget("annotations_stack/text_icon.png", comment->GetName()), mComment(comment)
{
}

void CommentAnnotationWidget::RemoveRecord(Session& session)
{
    session.RemoveComment(mComment);
}

void CommentAnnotationWidget::UpdateSampleSlot(const Anchor& textAnchor, const std::string& text)
{
    if (const auto comment = mComment.lock())
        comment->SetTextAnchor(textAnchor, text);
}

void CommentAnnotationWidget::UpdateAnchor1Slot(const Anchor& anchor)
{
    if (const auto comment = mComment.lock())
        comment->SetAnchor1(anchor);
}

void CommentAnnotationWidget::UpdateAnchor2Slot(const Anchor& anchor)
{
    if (const auto comment = mComment.lock())
        comment->SetAnchor2(anchor);
}

void CommentAnnotationWidget::JumpToSample()
{
    if (const auto comment = mComment.lock())
        emit Activated(comment->GetTextAnchor().mSample, 0);
}

void CommentAnnotationWidget::TextChanged(const std::string& name)
{
    if (const auto comment = mComment.lock())
        comment->SetName(name);
}
