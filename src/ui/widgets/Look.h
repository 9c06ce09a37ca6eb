#pragma once

class QIcon;

class QWidget;

// Gives the application its fonts, font substitutions, palette and style sheet. Call it before making widgets, in
// tests too; further calls do nothing. Given the main window, under construction, it adds the fonts in the background,
// and the main window must call FinishInstallingFonts before it measures or draws any text.
void InstallLook(const QWidget* mainWindow = nullptr);
// For the program's start, once the application exists: begins adding the fonts in the background, so that the main
// window's InstallLook finds them under way.
void BeginInstallingLook();

// The application icon in all its sizes.
QIcon ApplicationIcon();
