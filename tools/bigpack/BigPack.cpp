// bigpack: packs files into a BIGF archive.
//
//   bigpack <out.big> <folder>
//       every file under <folder> (sub-folders too), named by its path
//       relative to <folder> with "\" between folders ("sub\file.dds"),
//       in name order.
//   bigpack <out.big> --list <list-file>
//       one entry per line "name=path"; a relative path is taken from the
//       list file's folder; empty lines and lines starting with '#' are
//       skipped. Entries keep the order of the list.
//   bigpack <out.big> --entry <name>=<path> [--entry <name>=<path> ...]
//       entries given on the command line, in that order (relative paths
//       from the current directory).
//   Option (before the others): --align <n>  start each entry's data at a
//       multiple of n bytes (default 1).
//
// Names must have 1 to 16 characters. The archive is written through a
// temporary file and renamed into place. Exit status: 0 done, 1 failed, 2
// wrong usage.
#include "tools/common/BigWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: bigpack [--align <n>] <out.big> <folder>\n"
                 "       bigpack [--align <n>] <out.big> --list <list-file>\n"
                 "       bigpack [--align <n>] <out.big> --entry <name>=<path> [--entry ...]\n");
    return 2;
}

bool ReadWhole(const fs::path &path, std::string &out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool AddEntry(std::vector<BigWriterEntry> &entries, const std::string &name, const fs::path &path)
{
    BigWriterEntry e;
    e.name = name;
    if (!ReadWhole(path, e.data)) {
        std::fprintf(stderr, "bigpack: cannot read %s\n", path.string().c_str());
        return false;
    }
    entries.push_back(std::move(e));
    return true;
}

bool AddFolder(std::vector<BigWriterEntry> &entries, const fs::path &root)
{
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        std::fprintf(stderr, "bigpack: %s is not a folder\n", root.string().c_str());
        return false;
    }
    std::vector<std::pair<std::string, fs::path>> files;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string rel = fs::relative(it->path(), root).generic_string();
        std::replace(rel.begin(), rel.end(), '/', '\\');
        files.emplace_back(rel, it->path());
    }
    if (ec) {
        std::fprintf(stderr, "bigpack: cannot list %s\n", root.string().c_str());
        return false;
    }
    std::sort(files.begin(), files.end());
    for (const auto &f : files)
        if (!AddEntry(entries, f.first, f.second)) return false;
    return true;
}

bool SplitPair(const std::string &text, std::string &name, std::string &path)
{
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 >= text.size()) return false;
    name = text.substr(0, eq);
    path = text.substr(eq + 1);
    return true;
}

bool AddList(std::vector<BigWriterEntry> &entries, const fs::path &listFile)
{
    std::ifstream in(listFile);
    if (!in) {
        std::fprintf(stderr, "bigpack: cannot read %s\n", listFile.string().c_str());
        return false;
    }
    fs::path base = listFile.parent_path();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        number++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::string name, path;
        if (!SplitPair(line, name, path)) {
            std::fprintf(stderr, "bigpack: %s:%d: expected name=path\n", listFile.string().c_str(), number);
            return false;
        }
        fs::path p(path);
        if (p.is_relative()) p = base / p;
        if (!AddEntry(entries, name, p)) return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    uint32_t align = 1;
    if (args.size() >= 2 && args[0] == "--align") {
        char *end = nullptr;
        unsigned long v = std::strtoul(args[1].c_str(), &end, 10);
        if (!end || *end || v == 0 || v > 65536) return Usage();
        align = (uint32_t)v;
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() < 2) return Usage();
    std::string out = args[0];
    std::vector<BigWriterEntry> entries;
    bool ok;
    if (args[1] == "--list") {
        if (args.size() != 3) return Usage();
        ok = AddList(entries, args[2]);
    } else if (args[1] == "--entry") {
        ok = true;
        for (size_t i = 1; ok && i < args.size(); i += 2) {
            std::string name, path;
            if (args[i] != "--entry" || i + 1 >= args.size() || !SplitPair(args[i + 1], name, path)) return Usage();
            ok = AddEntry(entries, name, path);
        }
    } else {
        if (args.size() != 2) return Usage();
        ok = AddFolder(entries, args[1]);
    }
    if (!ok) return 1;
    std::string error;
    std::vector<uint8_t> image = BigWriter_Build(entries, align, &error);
    if (image.empty()) {
        std::fprintf(stderr, "bigpack: %s\n", error.c_str());
        return 1;
    }
    if (!BigWriter_WriteFile(out, image, &error)) {
        std::fprintf(stderr, "bigpack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
