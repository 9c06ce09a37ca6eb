#pragma once

// Session files as Boost.Serialization itself frames them: the reference for our writer, and the source of the formats
// that nothing writes any more. The older ones take one device, and turn the trigger into a finder.

#include "core/files/SessionFileContent.h"

#include <cstdint>
#include <string>

std::string WriteCurrentLayout(const SessionFileContent& content, std::uint32_t fileVersion = 11);

// File version 1 is the format "Data save".
std::string WriteOlderLayout(const SessionFileContent& content, std::uint32_t fileVersion);

// The early form lacks the two view flags and the analyzers' display bases. Channel settings and the capture's
// channels are stored under another device's number, as they could be.
enum class XmlForm { Early, Late };
std::string WriteXmlFormat(const SessionFileContent& content, XmlForm form);
