#pragma once

// One function for each format; docs/file-formats.md describes the files. None needs more memory for more samples.

class ExportOutput;
struct DataExportSettings;
struct ExportSource;
struct SliceFillPlan;

void WriteCsv(const DataExportSettings& settings, const ExportSource& source, ExportOutput& output);
void WriteVcd(const ExportSource& source, ExportOutput& output);
// Binary records of each sample are filled in parallel as the plan says.
void WriteBinary(const DataExportSettings& settings, const ExportSource& source, const SliceFillPlan& plan,
                 ExportOutput& output);
void WriteMatlabMatFile(const ExportSource& source, ExportOutput& output);
