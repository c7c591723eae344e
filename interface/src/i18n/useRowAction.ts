import { useTranslation } from 'react-i18next';

/**
 * Names a row's button with its row ("Open: Project Files"): the button's own label comes first, so the
 * spoken name starts with what the tooltip or the button shows, and the row's name tells one row's from another's.
 */
export function useRowAction(): (action: string, rowName: string) => string {
  const { t } = useTranslation();
  return (action, rowName) => t('common.rowAction', { action, name: rowName });
}
