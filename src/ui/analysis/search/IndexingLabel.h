#pragma once

#include "core/search/SearchQuery.h"
#include "ui/widgets/VorskStylableLabel.h"

// The line under the list of matches, which says why the list is not yet whole. With nothing to say it leaves
// its room to the list.
class IndexingLabel : public VorskStylableLabel {
public:
    explicit IndexingLabel(QWidget* parent);

    void ShowStatus(const SearchQuery::Status& status);
};
