import Zivra.Browser

// The partner browser's window from the in-app browser plug-in: loading this
// file is what loads the plug-in, the first time a sign-in opens it.
PartnerBrowserWindow {}
