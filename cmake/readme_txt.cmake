# Writes the read-me as it ships beside the programs:  cmake -DIN=... -DOUT=... -P readme_txt.cmake
# UTF-8 with a byte-order mark and CRLF line ends, which Notepad reads as such
# on every Windows, whatever its code page.
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
file(WRITE "${OUT}" "${bom}${text}")
