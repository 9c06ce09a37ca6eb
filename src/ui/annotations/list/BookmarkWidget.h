#pragma once

#include "ui/annotations/list/AnnotationWidget.h"

#include <memory>

class Bookmark;

// The entry of a bookmark: its name, and the time of the middle of its range.
class BookmarkWidget : public AnnotationWidget {
    Q_OBJECT

public:
    BookmarkWidget(const std::shared_ptr<Bookmark>& bookmark, double sampleRate);

    void RemoveRecord(Session& session) override;

private:
    void JumpToSample() override;
    void TextChanged(const std::string& name) override;
    void ApplyExpandedState() override;

    std::weak_ptr<Bookmark> mBookmark;
};
