#pragma once

class QIcon;

// Gives the application its fonts, font substitutions, palette and style sheet. Call it before making widgets, in
// tests too; further calls do nothing.
void InstallLook();

// The application icon in all its sizes.
QIcon ApplicationIcon();
