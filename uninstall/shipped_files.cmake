# The files the build places beside the viewer's program, in one list: the
# program, the language resource file, the button image file, the pictures
# library and the hyphenation dictionaries. The uninstaller removes exactly
# these (together with the names of its own built-in table), so a file that
# starts shipping beside the program is added here.
set(QLV_VIEWER_STEM qlv)
set(QLV_FILES_BESIDE_PROGRAM
    ${QLV_VIEWER_STEM}.exe
    ${QLV_VIEWER_STEM}_us.dwr
    ${QLV_VIEWER_STEM}.iwr
    pics.dll
    useng.hyn
    deutsch.hyn)
