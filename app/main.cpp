/*
 * Turns the command line into options for run_app; a parse error goes to stderr with exit code 2,
 * the help text to stdout with 0.
 */
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  tc::ParseResult parsed = tc::parse_options(args);
  if (!parsed.ok()) {
    std::fprintf(stderr, "twelve-colours: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(tc::usage_text(), stdout);
    return 0;
  }
  return tc::run_app(parsed.options);
}
