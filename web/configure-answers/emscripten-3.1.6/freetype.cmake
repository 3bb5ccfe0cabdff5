# Check results of a full configure with this folder's emscripten, written by
# web/record-answers.py (FRONTLINE_WEB_RECORD=1 cmake/deps.sh web records them anew).
set(HAVE_FCNTL_H "1" CACHE INTERNAL "Have include fcntl.h")
set(HAVE_UNISTD_H "1" CACHE INTERNAL "Have include unistd.h")
