import { invoke } from './bridge';

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenFileDialogOptions {
  title?: string;
  defaultPath?: string;
  multiple?: boolean;
  directory?: boolean;
  filters?: DialogFilter[];
}

export interface SaveFileDialogOptions {
  title?: string;
  defaultPath?: string;
  filters?: DialogFilter[];
}

/** The native open-file dialog: null when cancelled, else one path or, with `multiple`, a list of them. */
export const openFileDialog = (options: OpenFileDialogOptions = {}) =>
  invoke<string | string[] | null>('plugin:dialog|open', { options });

/** The native save-file dialog: null when cancelled, else the chosen path. */
export const saveFileDialog = (options: SaveFileDialogOptions = {}) =>
  invoke<string | null>('plugin:dialog|save', { options });
