#pragma once

#include <string>

inline const std::string kIntermediateFileText = "Sample rate: 24000000\n"
                                                 "Pan: 1000.5\n"
                                                 "Zoom:\n  2.75\n"
                                                 "Start: 7\n"
                                                 "Samples: 5000000000\n"
                                                 "T1 active: true\n"
                                                 "T2 active: false\n"
                                                 "T1: 11\n"
                                                 "T2: 22\n"
                                                 "Name:Input 1\n"
                                                 "Name:Input 1\n"
                                                 "Name: Input 3\n"
                                                 "Name:\n"
                                                 "Name:a: b\n"
                                                 "Name:" +
                                                 std::string(300, 'x') +
                                                 "\n"
                                                 "Name:Clock\n"
                                                 "Name:Input 8\n"
                                                 "End\n";
