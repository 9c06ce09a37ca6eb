#pragma once

#include "ui/widgets/Picture.h"

inline Picture CommentPicture(const QString& name)
{
    return Picture("annotations_stack/comments/" + name + ".png");
}
