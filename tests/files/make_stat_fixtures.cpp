// Writes the statistics programs' data files of tests/files/fixtures/stat
// with ReadStat's own writer, so that their content is known from here:
//   cmake --build build --target make_stat_fixtures
//   build/tests/files/make_stat_fixtures tests/files/fixtures/stat
// basic.* hold the data of basic.csv, long_names.dta that of long_names.csv.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <readstat.h>

namespace {

ssize_t writeBytes(const void* data, size_t len, void* ctx)
{
    return static_cast<ssize_t>(std::fwrite(data, 1, len, static_cast<std::FILE*>(ctx)));
}

using Begin = readstat_error_t (*)(readstat_writer_t*, void*, long);

// Rows of cells: a number, NaN for a missing one, or a text.
struct Cell {
    double x = 0;
    const char* text = nullptr;
    bool missing = false;
    char tag = 0;  // Stata's tagged missing value
};

struct Var {
    std::string name;
    bool text = false;
    std::vector<double> userMissing;  // SPSS's own missing codes
    std::vector<std::pair<double, const char*>> labels;
};

bool write(const std::string& path, Begin begin, const std::vector<Var>& vars,
           const std::vector<std::vector<Cell>>& rows, bool compressed = false)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    readstat_writer_t* w = readstat_writer_init();
    readstat_set_data_writer(w, writeBytes);
    // The portable writer needs a label.
    readstat_writer_set_file_label(w, "Torvik test data");
    if (compressed) readstat_writer_set_compression(w, READSTAT_COMPRESS_BINARY);
    std::vector<readstat_variable_t*> handles;
    for (const Var& v : vars) {
        readstat_label_set_t* labels = nullptr;
        if (!v.labels.empty()) {
            labels = readstat_add_label_set(w, READSTAT_TYPE_DOUBLE, ("l" + v.name).c_str());
            for (const auto& [x, label] : v.labels) readstat_label_double_value(labels, x, label);
        }
        readstat_variable_t* h =
            readstat_add_variable(w, v.name.c_str(), v.text ? READSTAT_TYPE_STRING : READSTAT_TYPE_DOUBLE, v.text ? 40 : 0);
        for (double m : v.userMissing) readstat_variable_add_missing_double_value(h, m);
        if (labels) readstat_variable_set_label_set(h, labels);
        handles.push_back(h);
    }
    readstat_error_t e = begin(w, f, static_cast<long>(rows.size()));
    for (const auto& row : rows) {
        if (e != READSTAT_OK) break;
        readstat_begin_row(w);
        for (std::size_t k = 0; k < row.size(); ++k) {
            const Cell& c = row[k];
            if (c.tag) e = readstat_insert_tagged_missing_value(w, handles[k], c.tag);
            else if (c.missing) e = readstat_insert_missing_value(w, handles[k]);
            else if (c.text) e = readstat_insert_string_value(w, handles[k], c.text);
            else e = readstat_insert_double_value(w, handles[k], c.x);
            if (e != READSTAT_OK) break;
        }
        if (e == READSTAT_OK) e = readstat_end_row(w);
    }
    if (e == READSTAT_OK) e = readstat_end_writing(w);
    readstat_writer_free(w);
    std::fclose(f);
    if (e != READSTAT_OK) std::fprintf(stderr, "%s: %s\n", path.c_str(), readstat_error_message(e));
    return e == READSTAT_OK;
}

Cell num(double x) { return Cell{x}; }
Cell text(const char* s) { Cell c; c.text = s; return c; }
Cell missing() { Cell c; c.missing = true; return c; }
Cell tagged(char t) { Cell c; c.tag = t; return c; }

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_stat_fixtures FOLDER\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    bool ok = true;

    // basic.csv:
    // id,score,grp
    // 1,0.5,a
    // 2,-2.25,
    // 3,.,long text value beyond
    // 4,1024,x y
    const std::vector<Var> basic = {{"id"}, {"score"}, {"grp", true}};
    const std::vector<std::vector<Cell>> basicRows = {
        {num(1), num(0.5), text("a")},
        {num(2), num(-2.25), text("")},
        {num(3), missing(), text("long text value beyond")},
        {num(4), num(1024), text("x y")},
    };
    ok = write(dir + "basic.sav", readstat_begin_writing_sav, basic, basicRows) && ok;
    ok = write(dir + "basic.zsav", readstat_begin_writing_sav, basic, basicRows, true) && ok;
    ok = write(dir + "basic.dta", readstat_begin_writing_dta, basic, basicRows) && ok;
    ok = write(dir + "basic.sas7bdat", readstat_begin_writing_sas7bdat, basic, basicRows) && ok;
    ok = write(dir + "basic.xpt", readstat_begin_writing_xport, basic, basicRows) && ok;

    // SPSS's own missing codes 99 and -9, and value labels; Stata's tagged .a.
    std::vector<Var> coded = {{"answer", false, {99, -9}, {{1, "yes"}, {2, "no"}}}};
    ok = write(dir + "user_missing.sav", readstat_begin_writing_sav, coded,
               {{num(1)}, {num(99)}, {num(2)}, {num(-9)}, {missing()}}) && ok;
    coded[0].userMissing.clear();
    coded[0].labels.clear();
    ok = write(dir + "tagged_missing.dta", readstat_begin_writing_dta, coded,
               {{num(1)}, {tagged('a')}, {num(2)}, {missing()}}) && ok;

    // A gold standard with labelled codes, for a look at the values dialog.
    const std::vector<Var> labelled = {{"Disease", false, {}, {{0, "healthy"}, {1, "diseased"}}}, {"Rating"}};
    ok = write(dir + "labelled.sav", readstat_begin_writing_sav, labelled,
               {{num(0), num(1)}, {num(0), num(2)}, {num(0), num(3)}, {num(1), num(3)}, {num(1), num(4)},
                {num(1), num(5)}}) && ok;

    // wide_text.csv (UTF-8): names and values of 12 characters in more bytes.
    // id,Ørstedsvej_1X
    // 1,東京東京東京東京
    // 2,東 13 times
    // 3,Zürich
    const std::vector<Var> wideText = {{"id"}, {"\xc3\x98rstedsvej_1X", true}};
    const std::vector<std::vector<Cell>> wideTextRows = {
        {num(1), text("\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac\xe6\x9d\xb1\xe4\xba\xac")},
        {num(2), text("\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1"
                      "\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1\xe6\x9d\xb1")},
        {num(3), text("Z\xc3\xbcrich")},
    };
    ok = write(dir + "wide_text.sav", readstat_begin_writing_sav, wideText, wideTextRows) && ok;
    ok = write(dir + "wide_text.dta", readstat_begin_writing_dta, wideText, wideTextRows) && ok;

    // long_names.csv:
    // measurement_a1,measurement_a2,ok
    // 1,2,3
    ok = write(dir + "long_names.dta", readstat_begin_writing_dta, {{"measurement_a1"}, {"measurement_a2"}, {"ok"}},
               {{num(1), num(2), num(3)}}) && ok;

    // One variable more than the dataset holds, and one case more.
    std::vector<Var> wide;
    std::vector<Cell> wideRow;
    for (int v = 1; v <= 1001; ++v) {
        wide.push_back({"v" + std::to_string(v)});
        wideRow.push_back(num(v));
    }
    ok = write(dir + "vars_1001.sav", readstat_begin_writing_sav, wide, {wideRow}, true) && ok;
    std::vector<std::vector<Cell>> tall(10001, std::vector<Cell>{num(1)});
    ok = write(dir + "cases_10001.sav", readstat_begin_writing_sav, {{"x"}}, tall, true) && ok;
    // No .por: the portable writer of ReadStat 1.1.8 crashes on any data.
    return ok ? 0 : 1;
}
