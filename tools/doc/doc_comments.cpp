// Turns the managed API's comments into C# documentation comments, for Quarle.Framework.xml.
//
//   quarle_doc_comments OUT_DIR SOURCE.cs...
//
// writes each source to OUT_DIR under its own name with every block of `//` lines that stands
// directly above a declaration of a type or member (attributes and, for the file's opening
// block, `using` lines between them allowed) rewritten as a `/// <summary>` element, the text
// escaped for XML. Comments inside method bodies stay as they are. The sources themselves keep
// their plain comments; the build compiles these copies with `mcs -doc` only to write the XML.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Trimmed(const std::string& line) {
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = line.find_last_not_of(" \t\r");
  return line.substr(first, last - first + 1);
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

bool IsPlainComment(const std::string& t) { return t.rfind("//", 0) == 0 && t.rfind("///", 0) != 0; }

// Braces outside strings, characters and comments: how deep the next line starts.
int BraceChange(const std::string& line) {
  int change = 0;
  bool inString = false, inChar = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inString || inChar) {
      if (c == '\\') {
        ++i;
      } else if ((inString && c == '"') || (inChar && c == '\'')) {
        inString = inChar = false;
      }
      continue;
    }
    if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
    if (c == '"') inString = true;
    if (c == '\'') inChar = true;
    if (c == '{') ++change;
    if (c == '}') --change;
  }
  return change;
}

std::string Convert(const std::string& source) {
  std::istringstream in(source);
  std::string out, line;
  std::vector<std::string> pending, held;  // the comment block; using and attribute lines after it
  int depth = 0;
  bool declarationSeen = false;
  const auto flushPlain = [&] {
    for (const std::string& l : pending) out += l + "\n";
    for (const std::string& l : held) out += l + "\n";
    pending.clear();
    held.clear();
  };
  while (std::getline(in, line)) {
    const std::string t = Trimmed(line);
    // Type and member level: the namespace, a type, or a type inside a namespace.
    const bool outside = depth <= 2;
    // Before the first declaration only using lines and blank lines stand between the file's
    // opening block and its type; a block there adds to the opening one.
    const bool opening = !declarationSeen && (t.empty() || t.rfind("using ", 0) == 0);
    const bool heldOpening = std::all_of(held.begin(), held.end(), [](const std::string& h) {
      const std::string ht = Trimmed(h);
      return ht.empty() || ht.rfind("using ", 0) == 0;
    });
    if (outside && IsPlainComment(t) && (held.empty() || (!declarationSeen && heldOpening))) {
      if (!held.empty() && !pending.empty())
        pending.push_back(pending.front().substr(0, pending.front().find("//")) + "//");
      pending.push_back(line);
      continue;
    }
    if (!pending.empty()) {
      if (opening || (!t.empty() && t.front() == '[')) {
        held.push_back(line);
        depth += BraceChange(line);
        continue;
      }
      if (!t.empty() && t.rfind("namespace ", 0) != 0 && t != "}") {
        const std::string indent = pending.front().substr(0, pending.front().find("//"));
        std::string text;
        for (const std::string& l : pending) {
          std::string body = Trimmed(l).substr(2);
          if (!body.empty() && body.front() == ' ') body.erase(0, 1);
          text += indent + "/// " + Escaped(body) + "\n";
        }
        // A file's opening block describes its first type: it goes after the using lines.
        std::vector<std::string> usings, attributes;
        for (const std::string& h : held) {
          const std::string ht = Trimmed(h);
          (ht.empty() || ht.rfind("using ", 0) == 0 ? usings : attributes).push_back(h);
        }
        for (const std::string& u : usings) out += u + "\n";
        out += indent + "/// <summary>\n" + text + indent + "/// </summary>\n";
        for (const std::string& a : attributes) out += a + "\n";
        pending.clear();
        held.clear();
      } else {
        flushPlain();
      }
    }
    if (!t.empty() && !IsPlainComment(t) && t.rfind("using ", 0) != 0) declarationSeen = true;
    out += line + "\n";
    depth += BraceChange(line);
  }
  flushPlain();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: quarle_doc_comments OUT_DIR SOURCE.cs...\n");
    return 2;
  }
  const std::filesystem::path outDir = argv[1];
  std::filesystem::create_directories(outDir);
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "quarle_doc_comments: cannot read %s\n", argv[i]);
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Same file names in different folders keep apart by their index.
    const std::filesystem::path target =
        outDir / (std::to_string(i - 2) + "_" + std::filesystem::path(argv[i]).filename().string());
    std::ofstream(target, std::ios::binary) << Convert(text.str());
  }
  return 0;
}
