#pragma once
// The words a print warning uses for what the print server did: that it
// does not answer, that a sheet may still print, that it asks for a
// password, that a queue is missing, and the words in brackets after a
// refusal by HTTP.

#include <string>

namespace platform
{

// The warning's words for a server that does not answer.
std::string serverNotAnswering();
// ...for a server that fell silent once a job's document had gone out to it.
std::string jobMayStillPrint();
// ...for a queue that took a job whose document did not go out whole.
std::string jobTakenCutShort(const std::string& queue);
// ...for a job the server answered with something else than IPP, of the
// type `type` ("text/html").
std::string jobAnswerNotIpp(const std::string& queue, const std::string& type);
// ...for a server that asks for a password, which the program never gives.
std::string serverAsksPassword();
// ...for a queue the server does not have.
std::string queueMissing(const std::string& queue);

// The words in brackets after a refusal by HTTP: libcups's name for the
// status, in the desktop's language ("Forbidden", "未許可"), ours for the
// refusals it has no name for (405, 502, 504) in the same language, or its
// number ("HTTP 418") for any other.
std::string httpStatusWords(int status);

// The words in brackets after a refusal by IPP: the status message the
// server sent (`message`, which libcups makes the status's keyword when the
// server sent none); for "service unavailable" sent without one, the words
// of HTTP's 503, which says the same.
std::string ippRefusalWords(int status, const std::string& message);

} // namespace platform
