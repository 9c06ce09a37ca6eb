#pragma once

#include "core/search/SearchQuery.h"
#include "ui/widgets/VorskStylableLabel.h"

// The line under the list of matches, which says why the list is not yet whole.
class IndexingLabel : public VorskStylableLabel {
public:
    explicit IndexingLabel(QWidget* parent);

    void ShowStatus(const SearchQuery::Status& status);
};
