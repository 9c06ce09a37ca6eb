#pragma once

class QImage;
class QWidget;

// Asks for a name and writes the picture: as JPEG if the name ends that way, otherwise as PNG. The format is the one
// offered first next time. A failure is shown to the user and leaves an earlier file of that name as it was.
void SaveScreenshotToFile(QWidget* parent, const QImage& picture);
