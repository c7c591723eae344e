import { useTranslation } from 'react-i18next';
import { useShallow } from 'zustand/react/shallow';
import { FormField } from '@/components/ui/form-field';
import { Input } from '@/components/ui/input';
import { Select } from '@/components/ui/select';
import { permissionText } from './permission-text';
import { useShareMapStore } from './share-map-store';
import { PERMISSION_COLUMNS } from './share-matrix';
import type { PermissionFilter, TargetFilter } from './share-map-model';

/** The three filters of the map; they narrow the table and the grid, never the report. */
export function ShareMapFilters() {
  const { t } = useTranslation();
  const { target, permission, query, setTarget, setPermission, setQuery } = useShareMapStore(
    useShallow(({ target, permission, query, setTarget, setPermission, setQuery }) => ({
      target,
      permission,
      query,
      setTarget,
      setPermission,
      setQuery,
    })),
  );
  return (
    <div className="flex flex-wrap items-end gap-3">
      <FormField id="share-map-target" label={t('shareMap.filterTarget')}>
        <Select
          id="share-map-target"
          value={target}
          onChange={(event) => setTarget(event.target.value as TargetFilter)}
        >
          <option value="all">{t('shareMap.filterTargetAll')}</option>
          <option value="user">{t('shareMap.filterTargetUser')}</option>
          <option value="group">{t('shareMap.filterTargetGroup')}</option>
        </Select>
      </FormField>
      <FormField id="share-map-permission" label={t('shareMap.filterPermission')}>
        <Select
          id="share-map-permission"
          value={permission}
          onChange={(event) => setPermission(event.target.value as PermissionFilter)}
        >
          <option value="all">{t('shareMap.filterPermissionAll')}</option>
          {PERMISSION_COLUMNS.map((code) => (
            <option key={code} value={code}>
              {permissionText(t, code)}
            </option>
          ))}
          <option value="other">{t('shareMap.filterPermissionOther')}</option>
        </Select>
      </FormField>
      <Input
        type="search"
        aria-label={t('shareMap.search')}
        placeholder={t('shareMap.search')}
        value={query}
        onChange={(event) => setQuery(event.target.value)}
        className="min-w-[16rem] flex-1"
      />
    </div>
  );
}
