/*
 * Checks how CSV text is cut into rows, values and line numbers. A table of texts goes through
 * ReadCsv, which also picks the separator from the first line, and Describe writes the rows and
 * then the problems as one string to compare. The cases exercise both ways a row is read: split at
 * its separators when it has no quote, and parsed by libcsv when it has one.
 */
#include "lablist/csv_reader.h"

#include <gtest/gtest.h>

namespace labels {
namespace {

std::string Describe(const CsvTable& table) {
  std::string text;
  for (const CsvRow& row : table.rows) {
    text += std::to_string(row.line) + ":";
    for (const std::string& value : row.values) text += "[" + value + "]";
    text += " ";
  }
  for (const Problem& problem : table.problems) {
    // Only the place of a problem is written, not its message, so rewording a message breaks no
    // case here.
    text += "!" + std::to_string(problem.line) + "," + std::to_string(problem.column) + " ";
  }
  return text;
}

// Columns count from 1: in x,ab"c the quote is the fifth character, hence !2,5, and an unclosed
// quote is reported at the line its row begins on with column 0. In a;b,c;d two semicolons
// outnumber one comma, so b,c stays one value.
TEST(CsvReaderTest, Rfc4180Cases) {
  // The long texts place stops around the sixteen-byte blocks: fifteen letters put the CR in the
  // last byte of one block and its LF in the next. Where a quote follows nineteen letters and a
  // comma, the value already split off must be dropped before libcsv reads the line again, or it
  // would appear twice.
  struct Case {
    const char* name;
    std::string text;
    const char* rows;
  } cases[] = {
      {"CRLF", "a,b\r\nc,d\r\n", "1:[a][b] 2:[c][d] "},
      {"LF, no end", "a,b\nc,d", "1:[a][b] 2:[c][d] "},
      {"CR only", "a,b\rc,d\r", "1:[a][b] 2:[c][d] "},
      {"byte order mark", "\xEF\xBB\xBFlast_name\r\nX\r\n", "1:[last_name] 2:[X] "},
      {"empty values", "a,,\r\n,,c\r\n", "1:[a][][] 2:[][][c] "},
      {"quoted comma", "\"SMITH, JR\",b\r\n", "1:[SMITH, JR][b] "},
      {"doubled quote", "\"say \"\"hi\"\"\",b\r\n", "1:[say \"hi\"][b] "},
      {"line break in quotes", "\"12 MAIN\r\nAPT 4\",x\r\nnext\r\n", "1:[12 MAIN\r\nAPT 4][x] 3:[next] "},
      {"blanks are kept", " a , b \r\n", "1:[ a ][ b ] "},
      {"blank lines give no row", "a\r\n\r\n\r\nb\r\n", "1:[a] 4:[b] "},
      {"UTF-8 passes", "MÜLLER,Zürich\n", "1:[MÜLLER][Zürich] "},
      {"stray quote: the line is refused, reading goes on", "a,b\r\nx,ab\"c\r\nd,e\r\n", "1:[a][b] 3:[d][e] !2,5 "},
      {"text after a closing quote", "\"a\"b,c\nd\n", "2:[d] !1,4 "},
      {"quote never closed", "a\n\"open,x\ny\n", "1:[a] !2,0 "},
      {"semicolons, as European spreadsheets write", "a;b,c;d\r\n1;2,5;3\r\n", "1:[a][b,c][d] 2:[1][2,5][3] "},
      {"tabs", "a\tb;c\r\n1\t2\r\n", "1:[a][b;c] 2:[1][2] "},
      {"quoted separators do not count", "\"a;b;c\",d\r\n", "1:[a;b;c][d] "},
      {"rows of fewer values, then more", "a,b,c\nd\n,\ne,f,g,h\n", "1:[a][b][c] 2:[d] 3:[][] 4:[e][f][g][h] "},
      {"plain lines after a quoted row across lines", "\"x\ny\"\nb,c\r\n\"z\"\rd", "1:[x\ny] 3:[b][c] 4:[z] 5:[d] "},
      {"a row of blanks is a row", "  \n\t\n", "1:[  ] 2:[\t] "},
      // Lines longer than the sixteen bytes looked at at once: a stop at each place of them.
      {"long values, separators at every place", "abcdefghijklmnopq,r\r\nabcdefghijklmno,pqrstuvwxyzABCDEF,\n",
       "1:[abcdefghijklmnopq][r] 2:[abcdefghijklmno][pqrstuvwxyzABCDEF][] "},
      {"CR LF across sixteen bytes", "abcdefghijklmno\r\nx", "1:[abcdefghijklmno] 2:[x] "},
      {"a quote after sixteen bytes", "abcdefghijklmnopqrs,\"t,u\"\nv\n", "1:[abcdefghijklmnopqrs][t,u] 2:[v] "},
      {"a long last line without its end", "abcdefghijklmnopqrstuvwxyz,0123456789abcdef",
       "1:[abcdefghijklmnopqrstuvwxyz][0123456789abcdef] "},
      {"CR alone after sixteen bytes, then a blank line", "abcdefghijklmnopq\r\r\nb", "1:[abcdefghijklmnopq] 3:[b] "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(ReadCsv(c.text)), c.rows) << c.name;
  }
}

}  // namespace
}  // namespace labels
