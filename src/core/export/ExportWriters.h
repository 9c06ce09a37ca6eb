#pragma once

// One function for each format; docs/file-formats.md describes the files. None needs more memory for more samples.

class ExportOutput;
struct DataExportSettings;
struct ExportSource;

void WriteCsv(const DataExportSettings& settings, const ExportSource& source, ExportOutput& output);
void WriteVcd(const ExportSource& source, ExportOutput& output);
void WriteBinary(const DataExportSettings& settings, const ExportSource& source, ExportOutput& output);
void WriteMatlabMatFile(const ExportSource& source, ExportOutput& output);
