// What the page's parts start from: what the build says about the site (web/make-site.mjs puts
// it in at the mark: the wasm file's size and the data files, with their sizes, those that the
// game opens before its first picture first) and the page's elements that several parts use.
export const SITE = /*site*/null;
export const canvas = document.getElementById("canvas");
export const statusBox = document.getElementById("status");
